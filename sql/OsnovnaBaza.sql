-- OsnovnaBaza.sql: the tables of the donor register's database.
-- Made from the table declarations (services/datamodel/datamodel_tables.cpp) by vomar_schema_script;
-- run it against an empty database of character set cp1250, collation cp1250_croatian_ci.

SET NAMES cp1250;

CREATE TABLE `akcije` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `opis` VARCHAR(255) NOT NULL DEFAULT '',
  `datum` INT(11) NOT NULL DEFAULT 0,
  `id_davalista` INT(11) NOT NULL DEFAULT 0,
  `opis_davalista` VARCHAR(100) NOT NULL DEFAULT '',
  `oznaka` CHAR(1) NOT NULL DEFAULT '',
  `napomena` VARCHAR(255) NOT NULL DEFAULT '',
  `oddo` CHAR(150) NOT NULL DEFAULT '',
  `dodatuma` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `KODDOOPISIDDAVALISTA` (`datum`,`dodatuma`,`opis_davalista`,`id_davalista`),
  KEY `KDATUM` (`datum` DESC),
  KEY `KDAVALISTE` (`id_davalista`),
  KEY `KDATUMOPISDAVALISTA` (`datum`,`opis_davalista`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `qxreport` (
  `a1` VARCHAR(255) NOT NULL DEFAULT '',
  `a2` VARCHAR(255) NOT NULL DEFAULT '',
  `a3` VARCHAR(255) NOT NULL DEFAULT '',
  `a4` VARCHAR(255) NOT NULL DEFAULT '',
  `a5` VARCHAR(255) NOT NULL DEFAULT '',
  `a6` VARCHAR(255) NOT NULL DEFAULT '',
  `a7` VARCHAR(255) NOT NULL DEFAULT '',
  `a8` VARCHAR(255) NOT NULL DEFAULT '',
  `a9` VARCHAR(255) NOT NULL DEFAULT '',
  `a10` VARCHAR(255) NOT NULL DEFAULT '',
  `a11` VARCHAR(255) NOT NULL DEFAULT '',
  `a12` VARCHAR(255) NOT NULL DEFAULT '',
  `a13` VARCHAR(255) NOT NULL DEFAULT '',
  `a14` VARCHAR(255) NOT NULL DEFAULT '',
  `a15` VARCHAR(255) NOT NULL DEFAULT '',
  `a16` VARCHAR(255) NOT NULL DEFAULT '',
  `a17` VARCHAR(255) NOT NULL DEFAULT '',
  `a18` VARCHAR(255) NOT NULL DEFAULT '',
  `a19` VARCHAR(255) NOT NULL DEFAULT '',
  `a20` VARCHAR(255) NOT NULL DEFAULT '',
  `a21` VARCHAR(255) NOT NULL DEFAULT '',
  `a22` VARCHAR(255) NOT NULL DEFAULT '',
  `a23` VARCHAR(255) NOT NULL DEFAULT '',
  `a24` CHAR(255) NOT NULL DEFAULT '',
  `a25` CHAR(255) NOT NULL DEFAULT '',
  `a26` CHAR(255) NOT NULL DEFAULT '',
  `a27` CHAR(255) NOT NULL DEFAULT '',
  `a28` CHAR(255) NOT NULL DEFAULT '',
  `a29` CHAR(255) NOT NULL DEFAULT '',
  `a30` CHAR(255) NOT NULL DEFAULT '',
  KEY `KA1` (`a1`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `qxselect` (
  `p1` CHAR(150) COLLATE cp1250_bin NOT NULL DEFAULT '',
  `p2` CHAR(150) NOT NULL DEFAULT '',
  `p3` CHAR(150) NOT NULL DEFAULT '',
  `p4` CHAR(150) NOT NULL DEFAULT '',
  `p5` CHAR(150) NOT NULL DEFAULT '',
  `p6` CHAR(150) NOT NULL DEFAULT '',
  `p7` CHAR(150) NOT NULL DEFAULT '',
  `p8` CHAR(150) NOT NULL DEFAULT '',
  `p9` CHAR(150) NOT NULL DEFAULT '',
  `p10` CHAR(150) NOT NULL DEFAULT '',
  `p11` CHAR(150) NOT NULL DEFAULT '',
  `p12` CHAR(150) NOT NULL DEFAULT '',
  `p13` CHAR(150) NOT NULL DEFAULT '',
  `p14` CHAR(150) NOT NULL DEFAULT '',
  `p15` CHAR(150) NOT NULL DEFAULT '',
  `p16` CHAR(150) NOT NULL DEFAULT '',
  `p17` CHAR(150) NOT NULL DEFAULT '',
  `p18` CHAR(150) NOT NULL DEFAULT '',
  `p19` CHAR(150) NOT NULL DEFAULT '',
  `p20` CHAR(150) NOT NULL DEFAULT '',
  `p21` CHAR(150) NOT NULL DEFAULT '',
  `p22` CHAR(150) NOT NULL DEFAULT '',
  `p23` CHAR(150) NOT NULL DEFAULT '',
  `p24` CHAR(150) NOT NULL DEFAULT '',
  `p25` CHAR(150) NOT NULL DEFAULT '',
  `p26` CHAR(150) NOT NULL DEFAULT '',
  `p27` CHAR(150) NOT NULL DEFAULT '',
  `p28` CHAR(150) NOT NULL DEFAULT '',
  `p29` CHAR(150) NOT NULL DEFAULT '',
  `p30` CHAR(150) NOT NULL DEFAULT '',
  `p31` CHAR(150) NOT NULL DEFAULT '',
  `p32` CHAR(150) NOT NULL DEFAULT '',
  `p33` CHAR(150) NOT NULL DEFAULT '',
  `p34` CHAR(150) NOT NULL DEFAULT '',
  `p35` CHAR(150) NOT NULL DEFAULT '',
  `p36` CHAR(150) NOT NULL DEFAULT '',
  `p37` CHAR(150) NOT NULL DEFAULT '',
  `p38` CHAR(150) NOT NULL DEFAULT '',
  `p39` CHAR(150) NOT NULL DEFAULT '',
  `p40` CHAR(150) NOT NULL DEFAULT '',
  `p41` CHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (`p1`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `davalista` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `naziv` VARCHAR(100) NOT NULL DEFAULT '',
  `adresa` VARCHAR(100) NOT NULL DEFAULT '',
  `mjesto` VARCHAR(100) NOT NULL DEFAULT '',
  `id_velta` INT(11) NOT NULL DEFAULT 0,
  `opis` VARCHAR(255) NOT NULL DEFAULT '',
  `oznaka` CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  UNIQUE KEY `KNAZIV` (`naziv`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `davatelji` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `mb` DECIMAL(17,0) NOT NULL DEFAULT 0,
  `oib` DECIMAL(11,0) NULL DEFAULT NULL,
  `prezime` VARCHAR(50) NOT NULL DEFAULT '',
  `ime` VARCHAR(50) NOT NULL DEFAULT '',
  `datumr` INT(11) NOT NULL DEFAULT 0,
  `spol` CHAR(1) NOT NULL DEFAULT '',
  `krvnagrupa` CHAR(3) NOT NULL DEFAULT '',
  `rh` CHAR(1) NOT NULL DEFAULT '',
  `napomena` CHAR(255) NOT NULL DEFAULT '',
  `adresa` CHAR(100) NOT NULL DEFAULT '',
  `mjesto` CHAR(100) NOT NULL DEFAULT '',
  `mobitel` CHAR(50) NOT NULL DEFAULT '',
  `telefon` CHAR(50) NOT NULL DEFAULT '',
  `email` CHAR(255) NOT NULL DEFAULT '',
  `aktivan` CHAR(1) NOT NULL DEFAULT '',
  `id_organizacije` INT(11) NOT NULL DEFAULT 0,
  `nazivorganizacije` VARCHAR(100) NOT NULL DEFAULT '',
  `mjestoorganizacije` VARCHAR(100) NOT NULL DEFAULT '',
  `datumupisa` INT(11) NOT NULL DEFAULT 0,
  `brojdarivanjado` INT(11) NOT NULL DEFAULT 0,
  `brojdavanja` INT(11) NOT NULL DEFAULT 0,
  `id_prebivalista` INT(11) NOT NULL DEFAULT 0,
  `datzaddarivanja` INT(11) NOT NULL DEFAULT 0,
  `zabranadarivanjado` INT(11) NOT NULL DEFAULT 0,
  `nesaljidopisnicu` TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  `idp` INT(11) NOT NULL DEFAULT 0,
  `xsta` INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `KONTROLA` (`prezime`,`ime`,`spol`,`krvnagrupa`,`datumr`),
  UNIQUE KEY `KONTROLA2` (`prezime`,`ime`,`datumr`,`krvnagrupa`),
  KEY `KDATUMR` (`datumr`),
  KEY `KKRVNAGRUPA` (`krvnagrupa`),
  KEY `KORGANIZACIJA` (`id_organizacije`),
  KEY `KMJESTO` (`id_prebivalista`),
  UNIQUE KEY `KOIB` (`oib`),
  KEY `KPREZIMEIMEDATUMRMJESTOADRESA` (`prezime`,`ime`,`datumr`,`mjesto`,`adresa`),
  KEY `KSPOLAKTIVANIDBROJ` (`spol`,`aktivan`,`id`,`brojdarivanjado`,`brojdavanja`,`id_prebivalista`,`id_organizacije`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `dopisnice` (
  `idp` INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  `prezimeime` VARCHAR(101) NOT NULL DEFAULT '',
  `adresa` VARCHAR(150) NOT NULL DEFAULT '',
  `mjesto` VARCHAR(150) NOT NULL DEFAULT '',
  `mjestoodrzavanja` VARCHAR(255) NOT NULL DEFAULT '',
  `datum1` VARCHAR(100) NOT NULL DEFAULT '',
  `vrijeme1` VARCHAR(150) NOT NULL DEFAULT '',
  `datum2` VARCHAR(100) NOT NULL DEFAULT '',
  `vrijeme2` VARCHAR(150) NOT NULL DEFAULT '',
  `datum3` VARCHAR(100) NOT NULL DEFAULT '',
  `vrijeme3` VARCHAR(150) NOT NULL DEFAULT '',
  `datum4` VARCHAR(100) NOT NULL DEFAULT '',
  `vrijeme4` VARCHAR(150) NOT NULL DEFAULT '',
  `idorganizacije` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `nazivorganizacije` VARCHAR(254) NOT NULL DEFAULT '',
  `napomena` CHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`idp`),
  KEY `KPREZIMEIME` (`prezimeime`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `evidencija` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `id_davatelja` INT(11) NOT NULL DEFAULT 0,
  `prezime` VARCHAR(100) NOT NULL DEFAULT '',
  `ime` VARCHAR(100) NOT NULL DEFAULT '',
  `mjesto` VARCHAR(100) NOT NULL DEFAULT '',
  `adresa` VARCHAR(100) NOT NULL DEFAULT '',
  `datum` INT(11) NOT NULL DEFAULT 0,
  `id_davalista` INT(11) NOT NULL DEFAULT 0,
  `nazivdavalista` VARCHAR(100) NOT NULL DEFAULT '',
  `adresadavalista` VARCHAR(100) NOT NULL DEFAULT '',
  `opis` VARCHAR(255) NOT NULL DEFAULT '',
  `napomena` VARCHAR(255) NOT NULL DEFAULT '',
  `id_akcije` INT(11) NOT NULL DEFAULT 0,
  `pristupodbijen` CHAR(2) NOT NULL DEFAULT '',
  `razlog` CHAR(100) NOT NULL DEFAULT '',
  `datumr` INT(11) NOT NULL DEFAULT 0,
  `krvnagrupa` CHAR(3) NOT NULL DEFAULT '',
  `rh` CHAR(1) NOT NULL DEFAULT '',
  `spol` CHAR(1) NOT NULL DEFAULT '',
  `siframjesta` INT(11) NOT NULL DEFAULT 0,
  `idorg` INT(11) NOT NULL DEFAULT 0,
  `organizacija` CHAR(100) NOT NULL DEFAULT '',
  `brdavanja` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `KIDDAV` (`id_davatelja`),
  KEY `KIDDAVALISTA` (`id_davalista`),
  KEY `KIDAKCIJE` (`id_akcije`),
  KEY `KDATUM` (`datum`),
  KEY `KIDMJESTA` (`siframjesta`),
  KEY `KIDORG` (`idorg`),
  UNIQUE KEY `KKONTROLA` (`id_davatelja`,`id_akcije`,`datum`),
  KEY `KDAVATELJDATUM` (`id_davatelja`,`datum`),
  KEY `KIDAKCIJEPREZIMEIME` (`id_akcije`,`prezime`,`ime`),
  KEY `KDATUMDAVATELJ` (`datum`,`id_davatelja`,`id_akcije`,`id_davalista`,`nazivdavalista`,`prezime`,`ime`,`datumr`,`spol`,`krvnagrupa`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `evidencijapriznanja` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `datum` INT(11) NOT NULL DEFAULT 0,
  `id_davatelja` INT(11) NOT NULL DEFAULT 0,
  `prezime` VARCHAR(50) NOT NULL DEFAULT '',
  `ime` VARCHAR(50) NOT NULL DEFAULT '',
  `datumprimitka` INT(11) NOT NULL DEFAULT 0,
  `napomena` VARCHAR(221) NOT NULL DEFAULT '',
  `oznaka` CHAR(1) NOT NULL DEFAULT '',
  `kategorija` INT(11) NOT NULL DEFAULT 0,
  `primiopriznanje` CHAR(2) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `KIDDAV` (`id_davatelja`),
  KEY `KKAT` (`kategorija`),
  KEY `KPREZIME` (`prezime`),
  UNIQUE KEY `KDAVATELJKATEGORIJA` (`id_davatelja`,`kategorija`),
  KEY `KKATPRIMIODAVATELJ` (`kategorija`,`primiopriznanje`,`id_davatelja`),
  KEY `KDAVATELJPRIMIO` (`id_davatelja`,`primiopriznanje`,`kategorija`,`prezime`,`ime`),
  KEY `KDATUM` (`datum`),
  KEY `KKATPRIMIOIMEDATUM` (`kategorija`,`primiopriznanje`,`id_davatelja`,`prezime`,`ime`,`datumprimitka`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `katpriznanja` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `opis` CHAR(55) NOT NULL DEFAULT '',
  `spol` CHAR(1) NOT NULL DEFAULT '',
  `min` INT(11) NOT NULL DEFAULT 0,
  `max` INT(11) NOT NULL DEFAULT 0,
  `napomena` CHAR(100) NOT NULL DEFAULT '',
  `katod` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `katdo` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `KSPOLBROJ` (`spol`,`min`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `lozinke` (
  `id` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `korime` CHAR(100) NOT NULL DEFAULT '',
  `lozinka` CHAR(128) NOT NULL DEFAULT '',
  `naziv` CHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  UNIQUE KEY `KKORLOZ` (`korime`,`lozinka`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `naselja` (
  `sifranaselja` INT(11) NOT NULL DEFAULT 0,
  `nazivnaselja` CHAR(50) NOT NULL DEFAULT '',
  `ptt` CHAR(5) NOT NULL DEFAULT '',
  `sifraopcine` INT(11) NOT NULL DEFAULT 0,
  `nazivopcine` CHAR(50) NOT NULL DEFAULT '',
  `sifrazupanije` INT(11) NOT NULL DEFAULT 0,
  `nazivzupanije` CHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (`sifranaselja`),
  UNIQUE KEY `KNAZIVNASELJA` (`nazivnaselja`,`nazivopcine`),
  KEY `KNAZIVOPCINE` (`nazivopcine`),
  KEY `KZUPANIJAOPCINANASELJE` (`sifrazupanije`,`sifraopcine`,`nazivnaselja`),
  KEY `KNAZIV` (`nazivnaselja`),
  KEY `KPTTNAZIV` (`ptt`,`nazivnaselja`),
  KEY `KSIFRAOPCINE` (`sifraopcine`),
  KEY `KSIFRAZUPANIJE` (`sifrazupanije`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `organizacije` (
  `id` INT(11) NOT NULL DEFAULT 0,
  `naziv` VARCHAR(100) NOT NULL DEFAULT '',
  `adresa` VARCHAR(100) NOT NULL DEFAULT '',
  `mjesto` VARCHAR(100) NOT NULL DEFAULT '',
  `opis` VARCHAR(222) NOT NULL DEFAULT '',
  `oznaka` CHAR(1) NOT NULL DEFAULT '',
  `nekreirajdopisnice` TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  UNIQUE KEY `KNAZIV` (`naziv`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `opcine` (
  `sifraopcine` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `nazivopcine` CHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`sifraopcine`),
  KEY `KNAZIV` (`nazivopcine`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `poziv_akcija` (
  `idp` INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  `rbr` INT(11) NOT NULL DEFAULT 0,
  `sifra` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `prezime` VARCHAR(45) NOT NULL DEFAULT '',
  `ime` VARCHAR(45) NOT NULL DEFAULT '',
  `mjesto` VARCHAR(150) NOT NULL DEFAULT '',
  `adresa` VARCHAR(150) NOT NULL DEFAULT '',
  `id_akcije` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `datum_akcije` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `datum_akcije_do` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `mobitel` VARCHAR(45) NOT NULL DEFAULT '',
  `datumslanja` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `poslano` CHAR(2) NOT NULL DEFAULT '',
  `ispravno` CHAR(2) NOT NULL DEFAULT '',
  `tekst_sms` VARCHAR(160) NOT NULL DEFAULT '',
  `messageid` VARCHAR(50) NOT NULL DEFAULT '',
  UNIQUE KEY `KIDP` (`idp`),
  UNIQUE KEY `KIDAKCIJESIFRA` (`id_akcije`,`sifra`),
  KEY `KIDAKCIJEPREZIMEIME` (`id_akcije`,`prezime`,`ime`),
  KEY `KPREZIMEIMEDATUMSLANJA` (`prezime`,`ime`,`datumslanja`),
  KEY `KIDAKCIJEISPRAVNOPREZIMEIME` (`id_akcije`,`ispravno`,`prezime`,`ime`),
  UNIQUE KEY `KIDAKCIJEBR` (`id_akcije`,`rbr`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `praznici` (
  `idp` INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  `godina` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `datum` INT(11) NOT NULL DEFAULT 0,
  `naziv` VARCHAR(155) NOT NULL DEFAULT '',
  PRIMARY KEY (`idp`),
  UNIQUE KEY `KGODINADATUM` (`godina`,`datum`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `ucenjespola` (
  `idp` INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  `ime` CHAR(150) NOT NULL DEFAULT '',
  `spol` CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (`idp`),
  UNIQUE KEY `KIME` (`ime`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `zahvalnice` (
  `idp` INT(11) NOT NULL DEFAULT 0,
  `id_davatelja` INT(10) UNSIGNED NOT NULL DEFAULT 0,
  `prezime` VARCHAR(100) NOT NULL DEFAULT '',
  `ime` VARCHAR(100) NOT NULL DEFAULT '',
  `adresa` VARCHAR(150) NOT NULL DEFAULT '',
  `mjesto` VARCHAR(150) NOT NULL DEFAULT '',
  `datum` INT(11) NOT NULL DEFAULT 0,
  `idkategorije` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `brdavanja` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `spol` CHAR(1) NOT NULL DEFAULT '',
  `izdana` CHAR(2) NOT NULL DEFAULT '',
  PRIMARY KEY (`idp`),
  KEY `KPREZIMEIME` (`prezime`),
  KEY `KIDKATEGORIJE` (`idkategorije`),
  UNIQUE KEY `KIDDAVATELJAKATEGORIJA` (`id_davatelja`,`idkategorije`),
  KEY `KIDKATEGORIJEPREZIMEIME` (`idkategorije`,`prezime`,`ime`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `zupanije` (
  `sifrazupanije` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  `naziv` CHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (`sifrazupanije`),
  KEY `KNAZIV` (`naziv`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `potvrde_upisa` (
  `oznaka` BIGINT(20) UNSIGNED NOT NULL,
  `upisano` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`oznaka`),
  KEY `KUPISANO` (`upisano`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;

CREATE TABLE `rezervirani_redovi` (
  `tablica` VARCHAR(64) NOT NULL,
  `broj` BIGINT(20) NOT NULL,
  `oznaka` VARCHAR(64) NOT NULL,
  `posluzitelj` VARCHAR(255) NOT NULL,
  `otisak` CHAR(32) NOT NULL,
  `rezervirano` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`tablica`, `broj`)
) ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci;


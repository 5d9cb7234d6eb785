#pragma once

// The fonts installed in place of the Windows faces that layouts and settings name.
// Every part of the runtime that draws text with Qt picks its family and weight here, so
// a report, its preview and a window show the same face for the same name.

#include <QFont>
#include <QString>
#include <QStringView>

namespace rt::qtsupport {

// The installed family that stands for a Windows face, found without regard to case,
// surrounding blanks and a character-set suffix ("Arial CE", "Times New Roman Baltic"):
//   Arial, Helvetica, MS Sans Serif, Microsoft Sans Serif, MS Shell Dlg, System -> Liberation Sans
//   Arial Narrow -> Liberation Sans Narrow
//   Times New Roman, Times, MS Serif -> Liberation Serif
//   Courier New, Courier, Lucida Console, Fixedsys -> Liberation Mono
//   Verdana, Tahoma -> DejaVu Sans
// Any other face keeps its name when such a family is installed and becomes
// Liberation Sans otherwise (also an empty face). Needs a QGuiApplication for the
// installed-family check.
QString substituteFontFamily(QStringView face);

// The Qt weight of a Windows font weight (100 thin .. 400 normal .. 700 bold .. 900 black).
// 0 means normal; other values are held within 1 .. 1000.
QFont::Weight fontWeight(int windowsWeight) noexcept;

} // namespace rt::qtsupport

// A read that fails is never "no row": the donor's dates fail with the read's reason.

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/ban_months.h"
#include "services/donor_rules/donor_counters.h"
#include "services/layouts/check_open.h"
#include "tests/donations/import_db_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace import_test;

// A donor number without a row is no failure, and a read that failed is never "no donor".
TEST_F(ImportDatabaseTest, NoSuchDonorIsToldApartFromAReadThatFailed) {
    runner.run([&] {
        CHECKOPEN(DAVATELJI, 1);
        DAVATELJI.clear();
        DAVATELJI->ID = 999;
        EXPECT_FALSE(DAVATELJI.get(DA_PRIMARY));
        EXPECT_TRUE(rt::data::noSuchRow()) << rt::errorCode();
        ASSERT_TRUE(db->execute("alter table davatelji change spol spol_x char(1)"));
        DAVATELJI->ID = 1;
        EXPECT_FALSE(DAVATELJI.get(DA_PRIMARY));
        EXPECT_FALSE(rt::data::noSuchRow()) << rt::errorCode();
        const services::BanMonths ban = services::BanMonths::read();
        const rt::Status dates = services::writeDonationDates(1, ban);
        ASSERT_FALSE(dates.ok());
        EXPECT_NE(rt::cp1250ToUtf8(dates.failure().sentence()).find("čitanje davatelja 1"),
                  std::string::npos)
            << rt::cp1250ToUtf8(dates.failure().sentence());
        rt::data::TableBase::closeAllOnThisThread();
    });
}

} // namespace

// The tests' cluster settings as scripts/galera gives them: from the environment when it names
// all of them (as `source .local/galera/env.sh` does, for a cluster kept elsewhere with
// VOMAR_GALERA_DIR), else from the env.sh of the project's .local/galera.

#include "tests/support/galera_cluster.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using testsupport::GaleraCluster;

// A project root of its own with an env.sh of one cluster, and the environment of another;
// both put back as they were.
class ClusterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("cluster-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / ".local" / "galera");
        std::ofstream(root_ / ".local" / "galera" / "env.sh")
            << "export VOMAR_GALERA_PORTS='101,102,103'\n"
               "export VOMAR_GALERA_PIDS='/f/1.pid,/f/2.pid,/f/3.pid'\n"
               "export VOMAR_GALERA_SOCKETS='/f/1.sock,/f/2.sock,/f/3.sock'\n"
               "export VOMAR_GALERA_USER='datoteka'\n"
               "export VOMAR_GALERA_PASSWORD='p1'\n"
               "export VOMAR_GALERA_SCRIPT='/f/galera'\n"
               "export VOMAR_GALERA_ODBCINI='/f/odbc.ini'\n";
        for (const char* name : GaleraCluster::settingNames) {
            if (const char* value = std::getenv(name)) {
                kept_.emplace_back(name, value);
            }
            ::unsetenv(name);
        }
    }

    void TearDown() override {
        for (const char* name : GaleraCluster::settingNames) {
            ::unsetenv(name);
        }
        for (const auto& [name, value] : kept_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::filesystem::remove_all(root_);
    }

    static void environmentOfAnotherCluster() {
        ::setenv("VOMAR_GALERA_PORTS", "201,202,203", 1);
        ::setenv("VOMAR_GALERA_PIDS", "/e/1.pid,/e/2.pid,/e/3.pid", 1);
        ::setenv("VOMAR_GALERA_SOCKETS", "/e/1.sock,/e/2.sock,/e/3.sock", 1);
        ::setenv("VOMAR_GALERA_USER", "okolina", 1);
        ::setenv("VOMAR_GALERA_PASSWORD", "p2", 1);
        ::setenv("VOMAR_GALERA_SCRIPT", "/e/galera", 1);
        ::setenv("VOMAR_GALERA_ODBCINI", "/e/odbc.ini", 1);
    }

    // What the settings name: node 2's port, socket and process file, the user, the data
    // sources' file.
    static std::string named(const GaleraCluster& cluster) {
        return cluster.port(2) + " " + cluster.socket(2) + " " + cluster.pidFile(2) + " " +
               cluster.user() + " " + cluster.odbcIni();
    }

    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::string>> kept_;
};

TEST_F(ClusterSettingsTest, TheEnvironmentNamingEverySettingIsTaken) {
    environmentOfAnotherCluster();
    EXPECT_EQ(named(GaleraCluster(root_.string())), "202 /e/2.sock /e/2.pid okolina /e/odbc.ini");
}

TEST_F(ClusterSettingsTest, WithoutTheEnvironmentOrWithPartOfItTheFileIsTaken) {
    EXPECT_EQ(named(GaleraCluster(root_.string())), "102 /f/2.sock /f/2.pid datoteka /f/odbc.ini");
    environmentOfAnotherCluster();
    ::unsetenv("VOMAR_GALERA_SOCKETS");
    EXPECT_EQ(named(GaleraCluster(root_.string())), "102 /f/2.sock /f/2.pid datoteka /f/odbc.ini");
}

} // namespace

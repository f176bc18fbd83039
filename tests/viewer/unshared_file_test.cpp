#include "viewer/unshared_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

enum class Unopenable { Missing, Folder, Locked, Fifo, Device, NoPermission };

struct UnopenableCase {
    const char* name;
    Unopenable kind;
};

void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.name; }

class UnsharedFileRefuses : public ::testing::TestWithParam<UnopenableCase> {
protected:
    ~UnsharedFileRefuses() override {
        if (holder_ >= 0) ::close(holder_);
    }

    // The path of a file of the given kind; an empty path when this machine cannot make one,
    // with the test skipped.
    std::string Make(Unopenable kind) {
        switch (kind) {
            case Unopenable::Missing:
                return folder_.path + "/missing.txt";
            case Unopenable::Folder:
                return folder_.path;
            case Unopenable::Locked: {
                // Another holder keeps it open unshared.
                const std::string path = folder_.Write("locked.txt", "text\r\n");
                holder_ = ::open(path.c_str(), O_RDONLY);
                if (holder_ < 0 || ::flock(holder_, LOCK_EX | LOCK_NB) != 0) ADD_FAILURE() << "cannot lock";
                return path;
            }
            case Unopenable::Fifo: {
                const std::string path = folder_.path + "/pipe.txt";
                if (::mkfifo(path.c_str(), 0644) != 0) ADD_FAILURE() << "cannot make a FIFO";
                return path;
            }
            case Unopenable::Device:
                return "/dev/null";
            case Unopenable::NoPermission: {
                const std::string path = folder_.Write("private.txt", "text\r\n");
                ::chmod(path.c_str(), 0);
                return path;
            }
        }
        return {};
    }

    void ReleaseHolder() {
        ::close(holder_);
        holder_ = -1;
    }

private:
    testing::TempFolder folder_;
    int holder_ = -1;
};

TEST_P(UnsharedFileRefuses, WithTheMessageNamingThePath) {
    if (GetParam().kind == Unopenable::NoPermission && ::geteuid() == 0)
        GTEST_SKIP() << "the superuser may read a file without read permission";
    const std::string path = Make(GetParam().kind);
    try {
        UnsharedFile file(path);
        ADD_FAILURE() << path << " was opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), CannotOpenFileMessage(path));
    }
    if (GetParam().kind == Unopenable::Locked) {
        // Once the other holder lets go, the file opens.
        ReleaseHolder();
        UnsharedFile file(path);
        EXPECT_EQ(file.Size(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsharedFileRefuses,
                         ::testing::Values(UnopenableCase{"Missing", Unopenable::Missing},
                                           UnopenableCase{"Folder", Unopenable::Folder},
                                           UnopenableCase{"Locked", Unopenable::Locked},
                                           UnopenableCase{"Fifo", Unopenable::Fifo},
                                           UnopenableCase{"DevNull", Unopenable::Device},
                                           UnopenableCase{"NoPermission", Unopenable::NoPermission}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UnsharedFile, ReadsARegularFileToItsEnd) {
    testing::TempFolder folder;
    UnsharedFile file(folder.Write("a.txt", "abcdef"));
    EXPECT_EQ(file.Size(), 6);
    char bytes[4];
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(file.Read(bytes, 4), 2u);
    EXPECT_EQ(std::string(bytes, 2), "ef");
    EXPECT_EQ(file.Read(bytes, 4), 0u);
}

}  // namespace
}  // namespace velmora

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form1.h"
#include "coderepair/repair_test_support.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

namespace velmora::testing {

// The window on the in-memory platform, with a folder for the files its repairs are tried on.
class RepairWindowTest : public ::testing::Test {
  protected:
    // The user chooses the repair command; the cursor's history starts anew with it.
    void Choose(platform::MenuItem* TForm1::*command) {
        fake.screen.history.clear();
        fake.Dispatch([&] { (form.*command)->Click(); });
    }
    // The navigation list's entries, each in hexadecimal.
    std::vector<std::string> Headings() {
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < form.ListBox1.Count(); ++i)
            entries.push_back(ToHex(form.ListBox1.Item(i)));
        return entries;
    }
    // The viewer's text in hexadecimal.
    std::string Shown() { return ToHex(form.RichEdit1.Text()); }

    TempFolder folder;
    FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

}  // namespace velmora::testing

// The module's resource table: lookups by id and by "#id" name, and LoadStringA.
#include <string>

#include <gtest/gtest.h>

#include "platform/win/resource.h"

namespace {

// Registers a small resource table for the module and checks that the lookups find its entries.
// Registration keeps a pointer to the table, not a copy, so the destructor withdraws it before the
// member is destroyed. The name parser is tested apart, as it needs no table.
class ResourceRegistry : public ::testing::Test {
protected:
    ResourceRegistry() {
        table.strings = {{57344, "CorvaneCtrl"}, {57345, "Ready"}, {128, "CorvaneCtrl\n\nCorvan\n\n\nCorvaneCtrl.Document\nCorvan Document"}};
        table.dialogs.push_back(win::DialogResource{130});
        table.menus.push_back(win::MenuResource{128, {}});
        table.accelerators.push_back(win::AcceleratorResource{128, {}});
        table.icons.push_back(win::IconResource{129, {}});
        win::RegisterResources(&table);
    }
    ~ResourceRegistry() override { win::RegisterResources(nullptr); }
    win::ResourceTable table;
};

TEST_F(ResourceRegistry, FindsEachKindById) {
    EXPECT_EQ(win::RegisteredResources(), &table);
    // Lookups return the address of the table's own entry, so the vectors must not grow while a
    // result is in use.
    EXPECT_EQ(win::FindDialogResource(130), &table.dialogs[0]);
    EXPECT_EQ(win::FindDialogResource(131), nullptr);
    EXPECT_EQ(win::FindMenuResource(128), &table.menus[0]);
    EXPECT_EQ(win::FindAcceleratorResource(128), &table.accelerators[0]);
    // Ids count per kind: 128 names a menu and an accelerator table here, but no icon.
    EXPECT_EQ(win::FindIconResource(128), nullptr);
    EXPECT_EQ(win::FindIconResource(129), &table.icons[0]);
    EXPECT_EQ(win::FindStringResource(57345)->text, "Ready");
    win::RegisterResources(nullptr);
    EXPECT_EQ(win::FindDialogResource(130), nullptr);
}

TEST_F(ResourceRegistry, LoadStringCopiesWithinTheBuffer) {
    char buffer[8];
    EXPECT_EQ(LoadStringA(nullptr, 57345, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Ready");
    EXPECT_EQ(LoadStringA(nullptr, 57344, buffer, 5), 4);  // cut to the buffer, always terminated
    EXPECT_STREQ(buffer, "Corv");
    // An unknown id copies nothing and returns 0.
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, sizeof buffer), 0);
    char big[80];
    // The newlines are copied too, and the terminator is not counted: 11 + 2 + 6 + 3 + 20 + 1 + 15
    // = 58.
    EXPECT_EQ(LoadStringA(nullptr, 128, big, sizeof big), 58);
    EXPECT_EQ(std::string(big), table.strings[2].text);
    // The string exists, yet a null buffer gives 0.
    EXPECT_EQ(LoadStringA(nullptr, 57345, nullptr, 10), 0);
}

TEST(ResourceNames, IntegerIdsAndHashNames) {
    struct Case {
        LPCSTR name;
        bool ok;
        UINT id;
    };
    // A name is either an id carried in the pointer or "#" with decimal digits. 65535 is the
    // largest 16-bit id, so 65536 fails; so do a stray letter, a missing digit and id 0, which as
    // a pointer is null.
    const Case cases[] = {
        {MAKEINTRESOURCEA(128), true, 128}, {"#128", true, 128}, {"#65535", true, 65535},
        {"#65536", false, 0},               {"#12a", false, 0}, {"#", false, 0},
        {"MAINMENU", false, 0},             {nullptr, false, 0}, {MAKEINTRESOURCEA(0), false, 0},
    };
    for (const Case& c : cases) {
        UINT id = 0;
        EXPECT_EQ(win::ResourceIdFromName(c.name, id), c.ok);
        // After a refusal the test makes no demand on what id holds.
        if (c.ok) {
            EXPECT_EQ(id, c.id);
        }
    }
}

}  // namespace

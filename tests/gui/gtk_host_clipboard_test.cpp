// The clipboard shared with another program (a second process on the same display).
#include <algorithm>
#include <fstream>

#include "tests/gui/gui_support.h"

namespace gui {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ClipboardTest : public GuiTest {
protected:
    std::string WriteScratch(const std::string& name, const Bytes& bytes) {
        const std::string path = ScratchDir() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // What the other program reads of a format, or nothing when it finds none.
    std::optional<std::string> OtherReads(const std::string& format) {
        Child reader(Client({"read", format}));
        if (reader.Finish(*host) != 0) {
            return std::nullopt;
        }
        return reader.Output();
    }
};

Bytes Block(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

const Bytes BINARY{4, 0, 0, 0, 0x00, 0xFF, 0x0D, 0x0A};  // a length, then bytes with NUL and CR LF
const Bytes LATIN1_TEXT{'0', '0', ' ', 'C', '9', ' ', ' ', 0xE9, 0xFF, '\r', '\n'};

TEST_F(ClipboardTest, WhatWeCopyIsReadByAnotherProgramAsBinaryDataAndUtf8Text) {
    host->SetClipboard({{"BinaryData", BINARY}, {host::TEXT_FORMAT_NAME, LATIN1_TEXT}});
    EXPECT_EQ(OtherReads("BinaryData"), AsString(BINARY));
    EXPECT_EQ(OtherReads("text"), std::string("00 C9  \xC3\xA9\xC3\xBF\r\n"));
}

TEST_F(ClipboardTest, AnotherProgramsBinaryDataIsReadBack) {
    Child owner(Client({"offer", "BinaryData", WriteScratch("binary", BINARY)}));
    ASSERT_TRUE(owner.WaitForLine(*host, "ready"));
    const auto formats = host->ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), "BinaryData"), formats.end());
    EXPECT_EQ(std::find(formats.begin(), formats.end(), host::TEXT_FORMAT_NAME), formats.end());
    EXPECT_EQ(host->ReadClipboard("BinaryData"), BINARY);
    EXPECT_EQ(host->ReadClipboard(host::TEXT_FORMAT_NAME), std::nullopt);
    EXPECT_EQ(owner.Finish(*host), 0);
}

TEST_F(ClipboardTest, AnotherProgramsTextArrivesAsLatin1) {
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93";  // a check mark has no Latin-1 code
    Child owner(Client({"offer", "text", WriteScratch("text", Bytes(utf8.begin(), utf8.end()))}));
    ASSERT_TRUE(owner.WaitForLine(*host, "ready"));
    const auto formats = host->ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), host::TEXT_FORMAT_NAME), formats.end());
    EXPECT_EQ(host->ReadClipboard(host::TEXT_FORMAT_NAME), (Bytes{'G', 'r', 0xFC, 0xDF, 'e', ' ', '?'}));
    EXPECT_EQ(host->ReadClipboard("BinaryData"), std::nullopt);
    EXPECT_EQ(owner.Finish(*host), 0);
}

TEST_F(ClipboardTest, AnotherOwnerReplacesOurOffer) {
    host->SetClipboard({{"BinaryData", Bytes{1, 2, 3}}});
    Child owner(Client({"offer", "BinaryData", WriteScratch("other", BINARY)}));
    ASSERT_TRUE(owner.WaitForLine(*host, "ready"));
    EXPECT_EQ(host->ReadClipboard("BinaryData"), BINARY);
    EXPECT_EQ(owner.Finish(*host), 0);
}

TEST_F(ClipboardTest, EmptiedClipboardOffersNothing) {
    host->SetClipboard({{"BinaryData", BINARY}});
    host->SetClipboard({});
    EXPECT_EQ(OtherReads("BinaryData"), std::nullopt);
    EXPECT_TRUE(host->ClipboardFormats().empty());
}

TEST_F(ClipboardTest, LargeBlocksTravelBothWays) {
    const Bytes big = Block(24u << 20);
    host->SetClipboard({{"BinaryData", big}});
    const auto read = OtherReads("BinaryData");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), big.size());
    EXPECT_TRUE(*read == AsString(big));

    Bytes other = Block(20u << 20);
    other[0] = 0x5A;
    Child owner(Client({"offer", "BinaryData", WriteScratch("big", other)}));
    ASSERT_TRUE(owner.WaitForLine(*host, "ready"));
    const auto back = host->ReadClipboard("BinaryData");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), other.size());
    EXPECT_TRUE(*back == other);
    EXPECT_EQ(owner.Finish(*host), 0);
}

}  // namespace
}  // namespace gui

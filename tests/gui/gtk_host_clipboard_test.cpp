// The clipboard shared with another program (a second process on the same display).
#include <algorithm>
#include <fstream>

#include "platform/host/gtk/gtk_host.h"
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

// A text made as it is read, as a copy's is: a letter for each place, and many pieces long
// with a short last one.
class Letters final : public host::ClipboardRenderer {
public:
    static constexpr std::uint64_t SIZE = (std::uint64_t{9} << 20) + 17;
    static std::uint8_t At(std::uint64_t at) { return static_cast<std::uint8_t>('A' + (at * 7 + at / 4099) % 26); }
    std::uint64_t Size() const override { return SIZE; }
    void Render(std::uint64_t offset, std::uint8_t* out, std::size_t size) const override {
        for (std::size_t i = 0; i < size; ++i) out[i] = At(offset + i);
    }
};

// A format made as it is read (a copy's text) goes to another program in pieces, each made
// from its place in the text: the whole arrives, in order.
TEST_F(ClipboardTest, ARenderedFormatReachesAnotherProgramWhole) {
    auto renderer = std::make_shared<const Letters>();
    host->SetClipboard({{"BinaryData", BINARY}, {host::TEXT_FORMAT_NAME, {}, renderer}});
    const auto read = OtherReads("text");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), Letters::SIZE);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < read->size(); ++i) wrong += static_cast<std::uint8_t>((*read)[i]) != Letters::At(i);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(OtherReads("BinaryData"), AsString(BINARY));
}

// Another program's large block read as it arrives, in parts of any size: the whole block, and
// a transfer whose sender goes away part way is reported as broken off, not as the end.
TEST_F(ClipboardTest, AnotherProgramsBlockIsReadAsItArrivesAndABreakIsReported) {
    const Bytes big = Block(20u << 20);
    {
        Child owner(Client({"offer", "BinaryData", WriteScratch("big", big)}));
        ASSERT_TRUE(owner.WaitForLine(*host, "ready"));
        std::unique_ptr<host::ClipboardReader> reader = host->OpenClipboardReader("BinaryData");
        ASSERT_NE(reader, nullptr);
        Bytes got;
        for (std::size_t part : {std::size_t{1}, std::size_t{1000003}, std::size_t{4096}, std::size_t{7} << 20}) {
            const std::size_t was = got.size();
            got.resize(was + part);
            got.resize(was + reader->Read(got.data() + was, part));
        }
        Bytes rest(big.size());
        got.insert(got.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(reader->Read(rest.data(), rest.size())));
        EXPECT_FALSE(reader->Failed());
        EXPECT_EQ(got.size(), big.size());
        EXPECT_TRUE(got == big);
        EXPECT_EQ(owner.Finish(*host), 0);
    }
    Child owner(Client({"offer", "BinaryData", WriteScratch("big", big)}));
    ASSERT_TRUE(owner.WaitForLine(*host, "ready"));
    std::unique_ptr<host::ClipboardReader> reader = host->OpenClipboardReader("BinaryData");
    ASSERT_NE(reader, nullptr);
    Bytes part(std::size_t{2} << 20);
    ASSERT_EQ(reader->Read(part.data(), part.size()), part.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), big.begin()));
    EXPECT_EQ(owner.Finish(*host), 0);  // the sender ends with most of the block unsent
    Bytes rest(big.size());
    EXPECT_LT(reader->Read(rest.data(), rest.size()), big.size() - part.size());
    EXPECT_TRUE(reader->Failed());
}

// A program that ends hands what it copied to the desktop's clipboard manager, which reads it
// from the program as it goes (here a block large enough to come in pieces).
TEST_F(ClipboardTest, WhatWeCopyIsKeptByAClipboardManagerWhenWeEnd) {
    Child manager(Client({"manager", "BinaryData"}));
    ASSERT_TRUE(manager.WaitForLine(*host, "ready"));
    const Bytes big = Block(3u << 20);
    {
        int argc = 1;
        char name[] = "second";
        char* args[] = {name, nullptr};
        char** argv = args;
        std::unique_ptr<host::IHost> other = host::CreateGtkHost(argc, argv);
        ASSERT_NE(other, nullptr);
        other->SetClipboard({{"BinaryData", big}});
    }  // the second program ends here
    ASSERT_EQ(manager.Finish(*host), 0);
    std::string hex;
    hex.reserve(2 * big.size() + 1);
    for (const std::uint8_t b : big) {
        constexpr char DIGITS[] = "0123456789ABCDEF";
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 15];
    }
    EXPECT_TRUE(manager.Output() == "ready\n" + hex + "\n")
        << manager.Output().size() << " characters, not " << hex.size() + 7;
}

}  // namespace
}  // namespace gui

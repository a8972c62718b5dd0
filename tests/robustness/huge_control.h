// A hex control bound to a buffer of any size up to 4 GiB - 1 bytes without the memory for
// it: an anonymous mapping that takes room only for the pages the control actually reads or
// writes. The bytes past the bound length, inside the mapping, are guard bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "control/CorvaneBase.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"
#include "tests/support/control_parent.h"

namespace robustness {

class HugeProbe : public CCorvaneBase {
public:
    using CCorvaneBase::asciiColumnX;
    using CCorvaneBase::bytesPerRow;
    using CCorvaneBase::caretAddress;
    using CCorvaneBase::caretOnHighNibble;
    using CCorvaneBase::charWidth;
    using CCorvaneBase::dataLength;
    using CCorvaneBase::hexColumnX;
    using CCorvaneBase::lineHeight;
    using CCorvaneBase::maxScrollX;
    using CCorvaneBase::maxTopRow;
    using CCorvaneBase::scrollX;
    using CCorvaneBase::selectionBegin;
    using CCorvaneBase::selectionEnd;
    using CCorvaneBase::textRect;
    using CCorvaneBase::topRow;
    using CCorvaneBase::visibleRows;
};

class HugeControlTest : public ::testing::Test {
protected:
    static constexpr std::size_t GUARD = 64;
    static constexpr std::uint8_t GUARD_BYTE = 0xA5;

    ~HugeControlTest() override;

    // Maps `length` bytes plus guard bytes and binds them to a new control of the given
    // style and size. False (and the test skipped) when the mapping is refused.
    bool Bind(std::uint32_t length, DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE, int width = 640,
              int height = 400);

    void Pump();
    void Key(int virtualKey, host::KeyModifiers modifiers = {});
    void Type(const std::string& text);
    // The "BinaryData" block on the clipboard, if any.
    std::optional<std::vector<std::uint8_t>> BinaryClipboard() const;
    void PutBinaryClipboard(const std::vector<std::uint8_t>& bytes);
    bool GuardIntact() const;

    std::uint8_t* bytes = nullptr;
    std::uint64_t mapped = 0;
    std::uint32_t length = 0;
    testsupport::ControlParent surroundings{660, 420, host::Rect{0, 0, 1280, 1024}};
    host::HeadlessHost& host = surroundings.host;
    const HWND parent = surroundings.Hwnd();
    std::unique_ptr<HugeProbe> control;  // gone before its surroundings
};

}  // namespace robustness

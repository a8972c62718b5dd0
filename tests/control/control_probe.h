// Test access to the hex control: a derived class that re-exports its protected state, and a
// fixture that gives each test the control's surroundings (tests/support/control_parent.h:
// a fresh desktop, a parent window that records the notifications it receives) and one
// control inside them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "control/CorvaneBase.h"
#include "platform/host/headless/headless_host.h"
#include "platform/win/desktop.h"
#include "platform/win/win.h"
#include "tests/support/control_parent.h"

class CCorvaneBaseProbe : public CCorvaneBase {
public:
    // The self-ownership flag of any control object, also one that is not a probe.
    static bool DeleteOnDestroyOf(const CCorvaneBase& c) {
        return c.*(&CCorvaneBaseProbe::deleteOnDestroy);
    }

    // Sees the context menu after the control's own items, before it is shown.
    std::function<void(CMenu*)> onCustomize;
    void CustomizeContextMenu(CMenu* menu) override {
        CCorvaneBase::CustomizeContextMenu(menu);
        if (onCustomize) onCustomize(menu);
    }

    using CCorvaneBase::COLUMN_GAP;
    using CCorvaneBase::DrawAddressColumn;
    using CCorvaneBase::DrawAsciiColumn;
    using CCorvaneBase::DrawHexColumn;

    using CCorvaneBase::addressColumnWidth;
    using CCorvaneBase::addressColumnX;
    using CCorvaneBase::addressDigits;
    using CCorvaneBase::asciiColumnWidth;
    using CCorvaneBase::asciiColumnX;
    using CCorvaneBase::autoScrollActive;
    using CCorvaneBase::autoScrollCountdown;
    using CCorvaneBase::autoScrollDelay;
    using CCorvaneBase::autoScrollStep;
    using CCorvaneBase::binaryClipboardFormat;
    using CCorvaneBase::bytesPerRow;
    using CCorvaneBase::caretAddress;
    using CCorvaneBase::caretOnHighNibble;
    using CCorvaneBase::charWidth;
    using CCorvaneBase::copyLabel;
    using CCorvaneBase::data;
    using CCorvaneBase::dataLength;
    using CCorvaneBase::deleteOnDestroy;
    using CCorvaneBase::dragStartRect;
    using CCorvaneBase::font;
    using CCorvaneBase::fullRows;
    using CCorvaneBase::hexColumnWidth;
    using CCorvaneBase::hexColumnX;
    using CCorvaneBase::highlightBegin;
    using CCorvaneBase::highlightEnd;
    using CCorvaneBase::lastMousePoint;
    using CCorvaneBase::layoutDirty;
    using CCorvaneBase::lineHeight;
    using CCorvaneBase::maxScrollX;
    using CCorvaneBase::maxTopRow;
    using CCorvaneBase::pasteLabel;
    using CCorvaneBase::readOnly;
    using CCorvaneBase::scrollX;
    using CCorvaneBase::selectionAnchor;
    using CCorvaneBase::selectionBegin;
    using CCorvaneBase::selectionEnd;
    using CCorvaneBase::textRect;
    using CCorvaneBase::topRow;
    using CCorvaneBase::visibleRows;
    // Used by the state, layout, caret and scroll tests.
    using CCorvaneBase::TEXT_INSET;
    using CCorvaneBase::autoBytesPerRow;
    using CCorvaneBase::caretCreated;
    using CCorvaneBase::caretHeight;
    using CCorvaneBase::caretWidth;
    using CCorvaneBase::IsMultiLine;
    using CCorvaneBase::lastRowHeight;
    using CCorvaneBase::OnHScroll;
    using CCorvaneBase::OnMouseWheel;
    using CCorvaneBase::OnVScroll;
    using CCorvaneBase::ownsData;
    using CCorvaneBase::requestedBytesPerRow;
    using CCorvaneBase::showAddress;
    using CCorvaneBase::showAscii;
    using CCorvaneBase::WindowExists;

    using CCorvaneBase::addressBackColor;
    using CCorvaneBase::addressTextColor;
    using CCorvaneBase::asciiBackColor;
    using CCorvaneBase::asciiTextColor;
    using CCorvaneBase::hexBackColor;
    using CCorvaneBase::hexTextColor;
    using CCorvaneBase::highlightFillColor;
    using CCorvaneBase::highlightFrameColor;
    using CCorvaneBase::highlightTextColor;
    using CCorvaneBase::sysButtonFaceColor;
    using CCorvaneBase::sysHighlightColor;
    using CCorvaneBase::sysHighlightTextColor;
    using CCorvaneBase::sysWindowTextColor;
    using CCorvaneBase::windowBackColor;
};

namespace controltest {

using testsupport::Notification;

class ControlTest : public ::testing::Test {
public:
    static constexpr int PARENT_WIDTH = 600;
    static constexpr int PARENT_HEIGHT = 400;
    static constexpr UINT CONTROL_ID = 0x1234;
    static constexpr DWORD MULTI_LINE = WS_CHILD | WS_VISIBLE | ES_MULTILINE;
    static constexpr DWORD SINGLE_LINE = WS_CHILD | WS_VISIBLE;

protected:
    // Creates the control at (0, 0) of the parent's client area; the parent's client origin
    // is the surface origin, so surface, parent-client and control-client points coincide.
    void CreateControl(DWORD style = MULTI_LINE, int width = 400, int height = 300);
    // The same in two steps, so that settings can be made before the window exists.
    void NewControl();
    void CreateWindowFor(DWORD style = MULTI_LINE, int width = 400, int height = 300);

    // Binds a copy of `n` bytes that hold their own addresses (mod 256).
    void BindOwnAddresses(std::uint32_t n);

    // Delivers everything pending (input, posted messages, timers, paints), each queued
    // message offered to PreTranslateMessage first as the framework's loop does.
    void Pump();

    HWND ControlHwnd() const { return control->GetSafeHwnd(); }
    void FocusControl();

    // Input through the host, delivered at once.
    void Key(int virtualKey, host::KeyModifiers modifiers = {});
    void Char(std::uint8_t character);
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    // The caret's byte and nibble; the selection's ends.
    void ExpectCaret(std::uint32_t address, bool high) const {
        EXPECT_EQ(control->caretAddress, address);
        EXPECT_EQ(control->caretOnHighNibble, high);
    }
    void ExpectSelection(std::uint32_t begin, std::uint32_t end) const {
        EXPECT_EQ(control->selectionBegin, begin);
        EXPECT_EQ(control->selectionEnd, end);
    }

    // The pixel the control shows at one of its client points, after a paint.
    COLORREF PixelAt(int x, int y);
    void Repaint();

    ControlTest() { surroundings.record = true; }

    testsupport::ControlParent surroundings{PARENT_WIDTH, PARENT_HEIGHT};
    host::HeadlessHost& host = surroundings.host;
    win::Desktop* const desktop = &surroundings.Desktop();
    const HWND parent = surroundings.Hwnd();
    // Made by the test, gone before its surroundings.
    std::unique_ptr<CCorvaneBaseProbe> control;
    // The parent's WM_COMMAND notifications, and what runs inside its handler for each.
    std::vector<Notification>& notifications = surroundings.notifications;
    std::function<void(const Notification&)>& onNotify = surroundings.onNotify;
};

}  // namespace controltest

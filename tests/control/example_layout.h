// The layout several control tests share: a 300 x 200 client area with both scroll bars,
// addresses and characters shown, 16 bytes per row. With the 8x13 stock font that gives the
// text area (5, 5, 295, 195), 14 full rows and a partial 15th of 8 pixels, the hex column at
// content x 69 and, with 1000 bytes, a top row of at most 49 and scrollX of at most 288.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/control/control_probe.h"

namespace controltest {

class ExampleLayoutTest : public ControlTest {
protected:
    void CreateExampleLayout(std::uint32_t length = 1000) {
        CreateControl(MULTI_LINE, 300 + ::GetSystemMetrics(SM_CXVSCROLL),
                      200 + ::GetSystemMetrics(SM_CYHSCROLL));
        control->ShowAddressColumn(true, true);
        control->ShowAsciiColumn(true, true);
        BindOwnAddresses(length);
        ASSERT_EQ(control->bytesPerRow, 16u);
        ASSERT_EQ(control->charWidth, 8u);
        ASSERT_EQ(control->textRect.left, 5);
        ASSERT_EQ(control->textRect.right, 295);
        ASSERT_EQ(control->fullRows, 14u);
        ASSERT_EQ(control->visibleRows, 15u);
        ASSERT_EQ(control->lastRowHeight, 8u);
        ASSERT_EQ(control->hexColumnX, 69);
    }

    // True when the control's window has a pending repaint; clears it for the next check.
    bool TakeRepaint() {
        RECT r{};
        const bool pending = ::GetUpdateRect(ControlHwnd(), &r, FALSE) != FALSE;
        ::ValidateRect(ControlHwnd(), nullptr);
        return pending;
    }
};

}  // namespace controltest

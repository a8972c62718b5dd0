/*
 * Binds a hex control to a lazily backed memory mapping and drives it with simulated input. Bind
 * has to succeed first, as it creates the control, focuses it and fills the guard bytes. Keys and
 * text go through the headless host, and pending messages are then pumped so that a test sees
 * their effect on return.
 */
#include "tests/robustness/huge_control.h"

#include <algorithm>

namespace robustness {

HugeControlTest::~HugeControlTest() {
    // The control holds a pointer into the mapping, so it goes first.
    control.reset();
    if (bytes != nullptr) ::munmap(bytes, mapped);
}

bool HugeControlTest::Bind(std::uint32_t n, DWORD style, int width, int height) {
    length = n;
    // Widened before adding: for n = 0xFFFFFFFF the sum is 0x10000003F, which 32 bits would cut to
    // 63.
    mapped = static_cast<std::uint64_t>(n) + GUARD;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        // MAP_FAILED is not null, so the destructor's check relies on this.
        bytes = nullptr;
        return false;
    }
    bytes = static_cast<std::uint8_t*>(p);
    std::fill(bytes + n, bytes + n + GUARD, GUARD_BYTE);
    // The last bytes hold their distance from the end, so that their digits can be told apart.
    for (std::uint32_t i = 1; i <= std::min<std::uint32_t>(n, 4096); ++i) bytes[n - i] = static_cast<std::uint8_t>(i);

    ::MoveWindow(parent, 0, 0, width + 20, height + 20, TRUE);
    control = std::make_unique<HugeProbe>();
    control->ShowAddressColumn(true, false);
    control->ShowAsciiColumn(true, false);
    control->SetAddressDigits(8, false);
    control->SetRowWidth(16, false, false);
    EXPECT_TRUE(surroundings.Create(*control, style, width, height, 256));
    control->SetDataPointer(bytes, n, true);
    host.FocusSurface(surroundings.Surface(), true);
    ::SetFocus(control->GetSafeHwnd());
    Pump();
    return true;
}

void HugeControlTest::Pump() { win::PumpPending(); }

void HugeControlTest::Key(int virtualKey, host::KeyModifiers modifiers) {
    host.PressKey(virtualKey, 0, modifiers, win::SurfaceOf(parent));
    Pump();
}

void HugeControlTest::Type(const std::string& text) {
    host.TypeText(text, win::SurfaceOf(parent));
    Pump();
}

std::optional<std::vector<std::uint8_t>> HugeControlTest::BinaryClipboard() const {
    for (const host::ClipboardItem& item : host.ClipboardItems()) {
        if (item.format == "BinaryData") return std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end());
    }
    return std::nullopt;
}

void HugeControlTest::PutBinaryClipboard(const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> block(4);
    const auto n = static_cast<std::uint32_t>(payload.size());
    // The length goes first, low byte first: 300 bytes of payload give 2C 01 00 00.
    for (int i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(n >> (8 * i));
    block.insert(block.end(), payload.begin(), payload.end());
    host.SetClipboard({host::ClipboardItem{"BinaryData", block}});
}

// Catches a write even one byte past the bound length, unless it stored the guard value itself.
bool HugeControlTest::GuardIntact() const {
    return std::all_of(bytes + length, bytes + length + GUARD, [](std::uint8_t b) { return b == GUARD_BYTE; });
}

}  // namespace robustness

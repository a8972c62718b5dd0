// CCorvaneBase: the hex-edit child control. Shows bound bytes as rows of hexadecimal digit
// pairs, optionally preceded by an address column and followed by a character column; the
// caret walks nibble by nibble, typed digits overwrite bytes in place, the mouse and the
// keyboard select, and the clipboard carries "BinaryData" and a text dump.
//
// One class, split by concern into control/state.cpp (construction, data binding, setters,
// queries), layout.cpp, paint.cpp, outline.cpp, caret.cpp, scroll.cpp, keyboard.cpp,
// mouse.cpp, clipboard.cpp, history.cpp (undo and redo, over control/undo.h) and
// window_shell.cpp. Every piece of geometry is read from the layout fields of the last
// layout pass; nothing computes column positions a second way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "control/undo.h"

#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/gdiobj.h"
#include "platform/afx/menu.h"
#include "platform/afx/msgmap.h"
#include "platform/afx/string.h"
#include "platform/afx/types.h"
#include "platform/afx/wnd.h"
#include "platform/win/win.h"

class CFile;

class CCorvaneBase : public CWnd {
    DECLARE_DYNCREATE(CCorvaneBase)

public:
    // An address is an index into the bound bytes; this one marks an end as not set.
    static constexpr std::uint32_t NO_ADDRESS = 0xFFFFFFFFu;

    // Layout.
    static constexpr std::int32_t TEXT_INSET = 5;  // text area inset in multi-line mode
    static constexpr std::int32_t COLUMN_GAP = 5;  // blank pixels behind address and hex column
    // Widest column in pixels: with every column at most this wide, all positions the control
    // forms from them (also a single-line row of a very large buffer) stay in 32 bits.
    static constexpr std::int32_t MAX_COLUMN_WIDTH = 0x20000000;

    // Posted to itself after every layout pass; the handler refreshes the scroll bars.
    static constexpr UINT WM_REFRESH_SCROLLBARS = 0x5400;

    // Scroll-bar record written by RefreshScrollBars.
    static constexpr UINT SCROLL_INFO_SIZE = 28;
    static constexpr UINT SCROLL_INFO_MASK = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;

    // Painting.
    static constexpr std::size_t HEX_ROW_BUFFER_SIZE = 1024;
    static constexpr std::size_t ASCII_ROW_BUFFER_SIZE = 512;
    static constexpr std::size_t ADDRESS_TEXT_SIZE = 32;
    static constexpr UINT ROW_TEXT_FORMAT = DT_SINGLELINE | DT_NOPREFIX;  // 0x820

    // Mouse drag autoscroll.
    static constexpr UINT_PTR AUTOSCROLL_TIMER_ID = 1024;
    static constexpr UINT AUTOSCROLL_PERIOD_MS = 5;
    static constexpr std::int32_t AUTOSCROLL_PIXELS_PER_LEVEL = 5;
    static constexpr std::int32_t AUTOSCROLL_MAX_LEVEL = 6;
    static constexpr std::int32_t AUTOSCROLL_SLOWEST_DELAY = 7;

    // The fixed distances Home and End once moved by, which reached the ends only in buffers
    // of up to 128 MiB; the keys now go to the first and the last byte of any buffer.
    static constexpr std::int32_t HOME_DELTA = -0x08000000;
    static constexpr std::int32_t END_DELTA = 0x07FFFFFF;

    // Context menu opened from the keyboard: this client point, in screen coordinates.
    static constexpr POINT KEYBOARD_MENU_POINT = {5, 5};

    // Window classes.
    static constexpr const char* CLASS_NAME = "CCorvaneBase";
    static constexpr const char* CUSTOM_CLASS_NAME = "CCorvaneBase_SC";
    static constexpr UINT CLASS_STYLE = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;  // 0xB

    CCorvaneBase();
    ~CCorvaneBase() override;
    CCorvaneBase(const CCorvaneBase&) = delete;
    CCorvaneBase& operator=(const CCorvaneBase&) = delete;

    // --- Framework virtuals (window shell, clipboard) ---
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // --- The control's own virtuals, in this order ---
    virtual void SetReadOnlyMode(bool readOnlyMode, bool redraw);
    virtual void CustomizeContextMenu(CMenu* menu);

    // --- Data binding and presentation (state.cpp) ---
    void SetDataCopy(const std::uint8_t* bytes, std::uint32_t length, bool redraw);
    void SetDataPointer(std::uint8_t* bytes, std::uint32_t length, bool redraw);
    void SetRowWidth(std::uint32_t rowBytes, bool automatic, bool redraw);
    void ShowAddressColumn(bool show, bool redraw);
    void ShowAsciiColumn(bool show, bool redraw);
    void SetAddressDigits(std::uint8_t digits, bool redraw);

    // --- Selection and highlight (state.cpp) ---
    void SelectRange(std::uint32_t begin, std::uint32_t end, bool scrollIntoView, bool redraw);
    void HighlightRange(std::uint32_t begin, std::uint32_t end, bool scrollIntoView, bool redraw);
    bool HasSelection() const;
    bool HasHighlight() const;
    bool GetHighlightRange(std::uint32_t& begin, std::uint32_t& end) const;
    // True and the ends as stored when there is a selection; otherwise false and NO_ADDRESS.
    bool GetSelectionRange(std::uint32_t& begin, std::uint32_t& end) const;

    // --- What the program around the control shows of it (state.cpp) ---
    std::uint32_t GetCaretAddress() const { return caretAddress; }
    bool IsCaretOnHighNibble() const { return caretOnHighNibble; }
    const std::uint8_t* GetData() const { return data; }
    std::uint32_t GetDataLength() const { return dataLength; }

    // --- Moves the program makes for the user (state.cpp); nothing without such a byte ---
    // The caret to the high nibble of `address`, the selection and its anchor dropped, the
    // byte scrolled into view.
    void GoToAddress(std::uint32_t address, bool redraw);
    // begin..end (begin <= end) selected and scrolled into view, the caret on begin's high
    // nibble and the anchor at end, as a drag from end back to begin leaves them.
    void SelectMatch(std::uint32_t begin, std::uint32_t end, bool redraw);

    // --- Presentation as set (state.cpp), e.g. for the marks of a menu ---
    bool IsAddressColumnShown() const { return showAddress; }
    bool IsAsciiColumnShown() const { return showAscii; }
    // The digits asked for with SetAddressDigits. The column shows at least this many, and
    // more when the data's last address needs more.
    std::uint8_t GetAddressDigits() const { return static_cast<std::uint8_t>(addressDigits); }
    // The bytes per row asked for with SetRowWidth, and whether they are fitted instead.
    void GetRowWidth(std::uint32_t& rowBytes, bool& automatic) const;
    bool IsReadOnly() const { return readOnly; }

    // --- Undo and redo (history.cpp) ---
    // Every change of the bound bytes (one paste, or one run of typed digits with no other
    // caret move between them) is kept as the bytes it overwrote, up to a memory limit
    // (SetUndoLimit; 256 MiB by default, oldest changes dropped first). Undo takes the last
    // change back and Redo makes it again; each puts back the caret and the selection as
    // they were before (after) the change, scrolls them into view and sends EN_CHANGE once.
    // Neither acts in read-only mode. Binding data (SetDataCopy, SetDataPointer) starts an
    // empty history whose saved state is the bytes just bound. A paste too large to keep is
    // still made, after a message saying that it cannot be undone; nothing before it can be
    // undone then either.
    using AddressRange = corvane::AddressRange;
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();  // true when a change was taken back
    bool Redo();  // true when a change was made again
    // The bytes as they are now are the saved ones (call it after writing them to a file);
    // the next typed digit starts a change of its own.
    void MarkSaved();
    // Whether the bytes are the saved ones by the history's account: after undoing or
    // redoing back to the saved state this is true again.
    bool IsAtSavedState() const;
    // The ranges that may differ from the saved state, in address order and merged where
    // they touch (empty at the saved state), so that a save can write only those. A range is
    // listed even when its bytes were changed back by hand. False, with `ranges` empty, when
    // the history no longer reaches the saved state (dropped for memory, a change too large
    // to keep, or undone changes replaced by new ones): then any byte may differ.
    bool GetChangedSinceSaved(std::vector<AddressRange>& ranges) const;
    // The memory the history may hold, in bytes; 0 keeps no history (and says nothing when a
    // paste cannot be undone). Lowering it drops oldest changes at once.
    void SetUndoLimit(std::size_t bytes);

    // --- Layout (layout.cpp) ---
    void RecalculateLayout(CDC* dc);
    void RefreshScrollBars();

    // --- Highlight outline (outline.cpp): 0 to 8 points for the visible rows ---
    int BuildHighlightOutline(const RECT& rowRect, std::uint32_t begin, std::uint32_t end,
                              POINT points[8]) const;

    // --- Caret and hit testing (caret.cpp) ---
    void PlaceCaret(std::uint32_t address, bool highNibble);
    void PointToAddress(POINT point, std::uint32_t& address, bool& highNibble) const;
    void EnsureCaret(std::int32_t height, std::int32_t width);
    void RemoveCaret();

    // --- Scrolling (scroll.cpp) ---
    void SetTopRow(std::uint32_t row, bool redraw);
    void SetScrollX(std::uint32_t x, bool redraw);
    void ScrollRows(std::int32_t delta, bool redraw);
    void ScrollPixelsX(std::int32_t delta, bool redraw);
    void ScrollIntoView(std::uint32_t begin, std::uint32_t end, bool redraw);

    // --- Keyboard (keyboard.cpp) ---
    void MoveCaretBy(std::int32_t delta, bool highNibble);
    bool EnterHexDigit(std::uint16_t character);
    void SendNotification(std::uint16_t code);

    // --- Mouse autoscroll (mouse.cpp) ---
    void StartAutoScroll(POINT point, std::int32_t step, std::int16_t delay);
    void StopAutoScroll();

    // --- Edit commands (clipboard.cpp, history.cpp) ---
    // Reached by the control's own keys (Ctrl+A, C, V, Z, Y, Shift+Z) and context menu, and
    // by a frame's Edit menu and accelerators through the command route of a view holding the
    // control (CCorvaneBaseView), with update handlers for their enabled states.
    void CmdCopy();
    void CmdPaste();
    void CmdSelectAll();
    void CmdUndo();
    void CmdRedo();

    // --- Window classes and creation (window_shell.cpp) ---
    static void RegisterWindowClasses();
    static LRESULT CustomControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL CreateChildWindow(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                           UINT id, CCreateContext* context = nullptr);

protected:
    void PostNcDestroy() override;

    // Painting steps (paint.cpp), on the off-screen context with font and clip selected.
    void DrawAddressColumn(CDC* dc);
    void DrawHexColumn(CDC* dc);
    void DrawAsciiColumn(CDC* dc);
    // The clip of the column steps: the text area and two pixels of the side margins.
    RECT PaintClip() const;

    // True when the control's window exists (IsWindow on its handle).
    bool WindowExists() const;
    // True when the window exists and its style carries ES_MULTILINE.
    bool IsMultiLine() const;
    // Whole-client-area repaint with erase, only while the window exists.
    void InvalidateAll();
    // Selection, anchor and highlight back to NO_ADDRESS (new data bound).
    void ClearRanges();
    // Tail of the presentation setters: layout dirty; caret and repaint once a window exists.
    void PresentationChanged(bool redraw);
    // SelectRange and HighlightRange on the pair of ends they keep.
    void StoreRange(std::uint32_t& storedBegin, std::uint32_t& storedEnd, std::uint32_t begin,
                    std::uint32_t end, bool scrollIntoView, bool redraw);
    // A layout pass when one is due and the window exists (layout.cpp).
    void EnsureLayout();
    // Keyboard: the caret to a byte with the rules of a navigation key (Shift extends the
    // selection from the anchor, otherwise drops it), scrolled into view.
    void MoveCaretToByte(std::uint32_t target, bool highNibble);
    // Mouse (mouse.cpp): the caret to the nibble under a client point; returns its address.
    std::uint32_t PlaceCaretAtPoint(POINT point);
    // Mouse: the selection from the anchor to an address, in address order.
    void SelectFromAnchorTo(std::uint32_t address);
    // Whether the clipboard offers "BinaryData" (clipboard.cpp).
    bool ClipboardOffersBinaryData() const;
    // Paste (clipboard.cpp): reads `count` bytes of a "BinaryData" block from `file` over the
    // data at `target`; how many were written (fewer when the block runs short). A transfer
    // that breaks off leaves the data as it was and raises CFileException.
    std::uint32_t PasteFrom(CFile& file, std::uint32_t target, std::uint32_t count);
    // Undo (history.cpp): the caret and selection as a change keeps them.
    corvane::EditPlace CurrentPlace() const;
    // Records a change about to overwrite [first, first + count) before it is made; whether
    // it was kept. When it cannot be kept, says so (unless no history is wanted) and forgets
    // the history; the change is made either way.
    bool KeepForUndo(corvane::EditKind kind, std::uint32_t first, std::uint32_t count);
    // Undo (back) or redo of one change, then the place back, the changed bytes and the
    // caret in view, EN_CHANGE; false when there was nothing to apply.
    bool ShowUndone(bool back);

    // --- Message handlers ---
    afx_msg LRESULT OnRefreshScrollBars(WPARAM wParam, LPARAM lParam);     // layout.cpp
    afx_msg LRESULT OnChar(WPARAM wParam, LPARAM lParam);                  // keyboard.cpp
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);               // window_shell.cpp
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);               // window_shell.cpp
    afx_msg void OnDestroy();                                              // window_shell.cpp
    afx_msg void OnTimer(UINT_PTR timerId);                                // mouse.cpp
    afx_msg void OnKillFocus(CWnd* newWnd);                                // caret.cpp
    afx_msg void OnPaint();                                                // paint.cpp
    afx_msg void OnSetFocus(CWnd* oldWnd);                                 // caret.cpp
    afx_msg void OnSize(UINT type, int cx, int cy);                        // layout.cpp
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);     // scroll.cpp
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);     // scroll.cpp
    afx_msg UINT OnGetDlgCode();                                           // window_shell.cpp
    afx_msg BOOL OnEraseBkgnd(CDC* dc);                                    // window_shell.cpp
    afx_msg void OnLButtonDown(UINT flags, CPoint point);                  // mouse.cpp
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);                // mouse.cpp
    afx_msg void OnMouseMove(UINT flags, CPoint point);                    // mouse.cpp
    afx_msg void OnLButtonUp(UINT flags, CPoint point);                    // mouse.cpp
    afx_msg void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags); // keyboard.cpp
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);      // scroll.cpp
    afx_msg void OnContextMenu(CWnd* wnd, CPoint screenPoint);             // clipboard.cpp
    afx_msg void OnUpdateCopy(CCmdUI* cmdUI);                              // clipboard.cpp
    afx_msg void OnUpdatePaste(CCmdUI* cmdUI);                             // clipboard.cpp
    afx_msg void OnUpdateSelectAll(CCmdUI* cmdUI);                         // clipboard.cpp
    afx_msg void OnUpdateUndo(CCmdUI* cmdUI);                              // history.cpp
    afx_msg void OnUpdateRedo(CCmdUI* cmdUI);                              // history.cpp

    DECLARE_MESSAGE_MAP()

    // --- Bound data ---
    std::uint8_t* data = nullptr;
    std::uint32_t dataLength = 0;
    bool ownsData = true;  // with data null nothing is ever released on its account
    std::unique_ptr<std::uint8_t[]> ownedBuffer;  // holds data while ownsData is set

    // --- Caret ---
    std::uint32_t caretAddress = 0;
    bool caretOnHighNibble = true;
    bool caretCreated = false;
    std::int32_t caretWidth = 0;
    std::int32_t caretHeight = 0;

    // --- Selection and highlight (both ends inclusive) ---
    std::uint32_t selectionBegin = NO_ADDRESS;
    std::uint32_t selectionEnd = NO_ADDRESS;
    std::uint32_t selectionAnchor = NO_ADDRESS;
    std::uint32_t highlightBegin = NO_ADDRESS;
    std::uint32_t highlightEnd = NO_ADDRESS;

    // --- Settings ---
    std::uint32_t requestedBytesPerRow = 16;
    bool autoBytesPerRow = false;
    std::uint32_t addressDigits = 8;
    bool showAddress = false;
    bool showAscii = false;
    bool readOnly = false;
    bool layoutDirty = true;

    // --- Undo history of the bound bytes ---
    corvane::CUndoHistory history;
    bool typingDigit = false;  // a typed digit is moving the caret: its run goes on

    // --- Layout quantities of the last pass (pixels) ---
    std::uint32_t charWidth = 0;
    std::uint32_t lineHeight = 0;
    RECT textRect = {0, 0, 0, 0};
    std::uint32_t fullRows = 0;
    std::uint32_t visibleRows = 0;
    std::uint32_t lastRowHeight = 0;
    std::uint32_t bytesPerRow = 0;
    std::int32_t addressColumnX = 0;
    std::int32_t addressColumnWidth = 0;
    std::uint32_t addressColumnDigits = 0;  // addressDigits, or more for the last address
    std::int32_t hexColumnX = 0;
    std::int32_t hexColumnWidth = 0;
    std::int32_t asciiColumnX = 0;
    std::int32_t asciiColumnWidth = 0;
    std::uint32_t topRow = 0;
    std::uint32_t maxTopRow = 0;
    std::uint32_t scrollX = 0;
    std::uint32_t maxScrollX = 0;

    // --- Font, clipboard, context menu ---
    CFont font;
    UINT binaryClipboardFormat = 0;
    CString copyLabel;
    CString pasteLabel;

    // --- Self-owned instances of the custom-control class ---
    bool deleteOnDestroy = false;

    // --- Mouse drag and autoscroll ---
    RECT dragStartRect = {0, 0, 0, 0};
    POINT lastMousePoint = {0, 0};  // written before it is first read
    std::int32_t autoScrollStep = 0;
    std::int16_t autoScrollDelay = 0;
    std::int16_t autoScrollCountdown = 0;
    bool autoScrollActive = false;

    // --- Palette (0x00BBGGRR), fixed from construction on ---
    COLORREF windowBackColor = 0xD2D2D2;
    COLORREF addressBackColor = 0x5A;
    COLORREF addressTextColor = 0xFF;
    COLORREF hexBackColor = 0xBED2B4;
    COLORREF hexTextColor = 0xFF0000;
    COLORREF highlightFillColor = 0xD25A00;
    COLORREF highlightTextColor = 0xC800;
    COLORREF highlightFrameColor = 0xFFFF00;
    COLORREF asciiBackColor = 0x1400;
    COLORREF asciiTextColor = 0xFF00;
    // System colours read once at construction.
    COLORREF sysWindowTextColor = 0;
    COLORREF sysButtonFaceColor = 0;
    COLORREF sysHighlightTextColor = 0;
    COLORREF sysHighlightColor = 0;
};

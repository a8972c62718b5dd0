// CCorvaneCtrlView: the application's view of a CCorvaneCtrlDoc. Gives the control its
// initial presentation, binds the document's bytes to it in place, and keeps the document's
// modified flag with the control's undo history: an edit sets it, undoing back to the saved
// bytes clears it. It also carries the commands that move about in the bytes: Go To, and
// Find with Find Next and Find Previous (CorvaneCtrlViewFind.cpp), whose long searches go on
// in steps between the user's input.
#pragma once

#include <optional>

#include "app/CorvaneCtrlDoc.h"
#include "control/CorvaneBaseView.h"
#include "control/byte_search.h"

class CCorvaneCtrlView : public CCorvaneBaseView {
    DECLARE_DYNCREATE(CCorvaneCtrlView)

public:
    // Timer of a search in progress, and how it shares the time with the user: at most this
    // many starting places or milliseconds at a time, and progress shown after half a second.
    static constexpr UINT_PTR SEARCH_TIMER_ID = 1;
    static constexpr UINT SEARCH_TIMER_MS = 1;
    static constexpr std::size_t SEARCH_SLICE_PLACES = 64u << 20;
    static constexpr std::size_t SEARCH_STEP_PLACES = 4u << 20;
    static constexpr DWORD SEARCH_SLICE_MS = 30;
    static constexpr DWORD SEARCH_PROGRESS_AFTER_MS = 500;
    // Where the last pattern is kept in the profile.
    static constexpr const char* FIND_SECTION = "Find";
    static constexpr const char* FIND_PATTERN_ENTRY = "Pattern";
    static constexpr const char* FIND_MATCH_CASE_ENTRY = "MatchCase";

    CCorvaneCtrlView();
    ~CCorvaneCtrlView() override;

    CCorvaneCtrlDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    // Esc ends a search in progress.
    BOOL PreTranslateMessage(MSG* msg) override;

    bool IsSearching() const { return search.has_value(); }

protected:
    // Rebinds the control at once when the document replaced its bytes; marks the control's
    // history saved when the document's bytes are the ones on disk.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    afx_msg void OnControlChange();
    afx_msg void OnEditGoTo();
    afx_msg void OnEditFind();
    afx_msg void OnEditFindNext();
    afx_msg void OnEditFindPrevious();
    afx_msg void OnUpdateNeedsBytes(CCmdUI* cmdUI);
    afx_msg void OnTimer(UINT_PTR timerId);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void BindDocument();

    // Find (CorvaneCtrlViewFind.cpp).
    // The last pattern, from the profile the first time; false when there is none that parses.
    bool LoadFindPattern();
    // A new search for the last pattern from the caret or the selection in `direction`.
    void StartSearch(corvane::CSearchRun::Direction direction);
    // One share of the search's work; finishes it when it is done.
    void ContinueSearch();
    void FinishSearch();
    // Ends a search in progress without a result; `message` for the status bar, or none.
    void CancelSearch(const char* message);
    void SetMessage(const std::string& text);

    CString findPattern;
    int findMatchCase = 0;
    bool findPatternLoaded = false;
    std::optional<corvane::CSearchRun> search;
    DWORD searchStartMs = 0;
    int searchPercentShown = -1;
};

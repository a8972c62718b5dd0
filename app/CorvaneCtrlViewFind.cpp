// CCorvaneCtrlView: Find, Find Next and Find Previous. The pattern is asked for once and kept
// (in the profile, too); a search starts after the selection's first byte or at the caret
// (before them, backward), goes round the end of the data once and selects what it finds.
// It runs in slices from a timer, so that the window stays responsive: after half a second
// the status bar shows how far it got, and Esc ends it.
#include <algorithm>
#include <cstdio>

#include "app/CorvaneCtrlView.h"
#include "app/FindDlg.h"
#include "platform/afx/app.h"
#include "platform/afx/frame.h"
#include "resources/resource_ids.h"

using corvane::CBytePattern;
using corvane::CSearchRun;

void CCorvaneCtrlView::SetMessage(const std::string& text) {
    if (CFrameWnd* frame = GetParentFrame()) frame->SetMessageText(text.c_str());
}

bool CCorvaneCtrlView::LoadFindPattern() {
    if (!findPatternLoaded) {
        findPatternLoaded = true;
        if (CWinApp* app = AfxGetApp()) {
            findPattern = app->GetProfileString(FIND_SECTION, FIND_PATTERN_ENTRY, "");
            findMatchCase = app->GetProfileInt(FIND_SECTION, FIND_MATCH_CASE_ENTRY, 0) != 0 ? 1 : 0;
        }
    }
    std::string error;
    return CBytePattern::Parse(findPattern.str(), findMatchCase != 0, error).has_value();
}

void CCorvaneCtrlView::OnEditFind() {
    if (hexControl.GetDataLength() == 0) {
        return;
    }
    LoadFindPattern();
    CFindDlg dialog;
    dialog.pattern = findPattern;
    dialog.matchCase = findMatchCase;
    const bool chosen = dialog.DoModal() == IDOK;
    hexControl.SetFocus();
    if (!chosen) {
        return;
    }
    findPattern = dialog.pattern;
    findMatchCase = dialog.matchCase;
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(FIND_SECTION, FIND_PATTERN_ENTRY, findPattern);
        app->WriteProfileInt(FIND_SECTION, FIND_MATCH_CASE_ENTRY, findMatchCase);
    }
    StartSearch(CSearchRun::Direction::Forward);
}

void CCorvaneCtrlView::OnEditFindNext() {
    if (!LoadFindPattern()) {
        OnEditFind();  // nothing to repeat yet
        return;
    }
    StartSearch(CSearchRun::Direction::Forward);
}

void CCorvaneCtrlView::OnEditFindPrevious() {
    if (!LoadFindPattern()) {
        OnEditFind();
        return;
    }
    StartSearch(CSearchRun::Direction::Backward);
}

void CCorvaneCtrlView::StartSearch(CSearchRun::Direction direction) {
    CancelSearch(nullptr);
    std::string error;
    std::optional<CBytePattern> pattern = CBytePattern::Parse(findPattern.str(), findMatchCase != 0, error);
    if (!pattern || hexControl.GetDataLength() == 0) {
        return;
    }
    // After the first byte of the selection (a match found before), else from the caret's byte
    // on; backward, the places before them.
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    const bool selected = hexControl.GetSelectionRange(begin, end);
    const std::int64_t from = selected ? std::min(begin, end) : hexControl.GetCaretAddress();
    const std::int64_t start = direction == CSearchRun::Direction::Forward ? from + (selected ? 1 : 0) : from - 1;
    search.emplace(hexControl.GetData(), hexControl.GetDataLength(), std::move(*pattern), direction, start);
    searchStartMs = ::GetTickCount();
    searchPercentShown = -1;
    ContinueSearch();
    if (search) {
        SetTimer(SEARCH_TIMER_ID, SEARCH_TIMER_MS);
    }
}

void CCorvaneCtrlView::OnTimer(UINT_PTR timerId) {
    if (timerId != SEARCH_TIMER_ID) {
        CCorvaneBaseView::OnTimer(timerId);
        return;
    }
    if (!search) {
        KillTimer(SEARCH_TIMER_ID);
        return;
    }
    ContinueSearch();
}

void CCorvaneCtrlView::ContinueSearch() {
    // The bytes may have been rebound under the search (it is ended before the document
    // replaces them; this catches anyone else): it never reads bytes the control let go.
    if (hexControl.GetData() != search->Data() || hexControl.GetDataLength() != search->Length()) {
        CancelSearch(nullptr);
        return;
    }
    const DWORD sliceStart = ::GetTickCount();
    std::size_t done = 0;
    while (search->GetState() == CSearchRun::State::Running && done < SEARCH_SLICE_PLACES &&
           ::GetTickCount() - sliceStart < SEARCH_SLICE_MS) {
        search->Step(SEARCH_STEP_PLACES);
        done += SEARCH_STEP_PLACES;
    }
    if (search->GetState() != CSearchRun::State::Running) {
        FinishSearch();
        return;
    }
    if (::GetTickCount() - searchStartMs >= SEARCH_PROGRESS_AFTER_MS) {
        const int percent = static_cast<int>(100.0 * static_cast<double>(search->Examined()) /
                                             static_cast<double>(std::max<std::size_t>(search->Total(), 1)));
        if (percent != searchPercentShown) {
            searchPercentShown = percent;
            char text[64];
            std::snprintf(text, sizeof text, "Searching %d%%, Esc stops", percent);
            SetMessage(text);
        }
    }
}

void CCorvaneCtrlView::FinishSearch() {
    KillTimer(SEARCH_TIMER_ID);
    const CSearchRun run = std::move(*search);
    search.reset();
    if (run.GetState() != CSearchRun::State::Found) {
        // Nothing changes but the message.
        SetMessage("Not found: " + findPattern.str());
        return;
    }
    const auto first = static_cast<std::uint32_t>(run.MatchPosition());
    hexControl.SelectMatch(first, first + static_cast<std::uint32_t>(run.Pattern().Size()) - 1, true);
    if (run.Wrapped()) {
        SetMessage(run.GetDirection() == CSearchRun::Direction::Forward ? "Wrapped to the start"
                                                                        : "Wrapped to the end");
    } else {
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        SetMessage(idle.str());
    }
}

void CCorvaneCtrlView::CancelSearch(const char* message) {
    if (!search) {
        return;
    }
    search.reset();
    if (GetSafeHwnd() != nullptr) {
        KillTimer(SEARCH_TIMER_ID);
    }
    if (message != nullptr) {
        SetMessage(message);
    }
}

BOOL CCorvaneCtrlView::PreTranslateMessage(MSG* msg) {
    if (search && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        CancelSearch("Search stopped");
        return TRUE;
    }
    return CCorvaneBaseView::PreTranslateMessage(msg);
}

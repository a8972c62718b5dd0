// The version block: file and product version 1.0.0.1, a release build of an application.
#include "resources/resources.h"

namespace resources {
namespace {
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x3F;
constexpr DWORD VOS__WINDOWS32 = 0x00000004;
constexpr DWORD VFT_APP = 0x00000001;
}  // namespace

win::VersionResource Version() {
    win::VersionResource v;
    const WORD version[4] = {1, 0, 0, 1};
    // The same four parts fill both versions. The FileVersion and ProductVersion strings further
    // down spell them out on their own, so a new version number has to be changed there too.
    for (int i = 0; i < 4; ++i) {
        v.fileVersion[i] = version[i];
        v.productVersion[i] = version[i];
    }
    v.fileFlagsMask = VS_FFI_FILEFLAGSMASK;
    v.fileFlags = 0;
    v.fileOS = VOS__WINDOWS32;
    v.fileType = VFT_APP;
    v.fileSubtype = 0;
    // This key is the translation pair written as hex text, language 0409 followed by code page
    // 04B0, so it has to change together with the two fields after it.
    v.language = "040904B0";
    v.translationLanguage = 0x0409;
    v.translationCodePage = 0x04B0;
    v.strings = {
        {"CompanyName", ""},
        {"FileDescription", "CorvaneCtrl Application"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "CorvaneCtrl"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "corvanectrl"},
        {"ProductName", "CorvaneCtrl Application"},
        {"ProductVersion", "1, 0, 0, 1"},
    };
    return v;
}

}  // namespace resources

/*
 * Starts the shared rig with its configuration folder under the scratch directory.
 */
#include "bench/app_rig.h"

#include <filesystem>

#include "bench/bench_support.h"

namespace bench {

namespace {

std::filesystem::path ConfigHome() {
    const std::filesystem::path config = ScratchDir() / "config";
    std::filesystem::create_directories(config);
    return config;
}

}  // namespace

AppRig::AppRig()
    : testsupport::AppRig(ConfigHome(), host::Rect{0, 0, 1920, 1200}), answers([this](const std::string& text, UINT) {
          // lastMessage is declared before the hook, so it outlives it.
          lastMessage = text;
          return IDNO;
      }) {}

}  // namespace bench

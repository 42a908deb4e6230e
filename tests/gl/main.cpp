// Main of the gl_tests binary: every GL test shares one window, opened here
// before the tests run and closed after them.
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <string>

#include "support/gl_window.h"

namespace {
// SDL_Quit unloads the GL driver. Its own allocations would then be reported
// by the leak checker under an unknown module, which no suppression can name:
// keep every loaded driver library in memory until the process ends.
int pinLibrary(dl_phdr_info* info, size_t, void*) {
    std::string path = info->dlpi_name ? info->dlpi_name : "";
    if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos ||
        path.find("libLLVM") != std::string::npos || path.find("libGL") != std::string::npos ||
        path.find("libglapi") != std::string::npos) {
        // The handle is deliberately kept: the library stays loaded.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The second process of the time attack's end-to-end run is one of its
    // steps, not a test of its own: it runs only when that run starts it.
    if (!std::getenv("VANTREL_E2E_DIR")) {
        std::string filter = ::testing::GTEST_FLAG(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        ::testing::GTEST_FLAG(filter) = filter + "TimeAttackEndToEndSecond.*";
    }
    vt::ensureGLWindow(1024, 768);
    int result = RUN_ALL_TESTS();
    dl_iterate_phdr(pinLibrary, nullptr);
    SDL_Quit();
    return result;
}

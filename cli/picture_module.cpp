/*
 * Finds and loads the picture module once per process. Load tries the installed subfolder of the
 * program's folder first and then the program's folder itself. It checks each file with
 * SharedObjectProblem before dlopen and calls the exported entry of the first one that loads. When
 * both fail, the message carries the reason most worth showing. LoadPictureModule keeps the first
 * result in a function-local static and returns it on every later call.
 */
#include "cli/picture_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "cli/module_file_check.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa::cli {
namespace {

constexpr const char* kModuleName = "zarventa-pictures.so";

std::string ProgramFolder() {
    std::array<char, PATH_MAX> path{};
    // readlink does not add a terminating NUL; the length it returns is used instead.
    const ssize_t size = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (size <= 0) {
        return {};
    }
    const std::string program(path.data(), static_cast<std::size_t>(size));
    return program.substr(0, program.rfind('/'));
}

using Entry = const OtherPictureFormats* (*)();

OtherFormatsLookup Load() {
    const std::string folder = ProgramFolder();
    // This reason stays only when the folder is empty, because then both candidates are skipped.
    std::string why = Tr("the program's folder cannot be found");
    for (const std::string& candidate :
         {folder + "/" ZARVENTA_PICTURE_MODULE_DIR "/" + kModuleName, folder + "/" + kModuleName}) {
        if (folder.empty()) {
            continue;
        }
        if (const std::string problem = SharedObjectProblem(candidate); !problem.empty()) {
            why = Fill(Tr("%1 is damaged: %2"), {candidate, problem});
            continue;
        }
        // RTLD_NOW makes missing symbols fail here rather than at a later call; RTLD_LOCAL keeps
        // the module's symbols out of the global namespace.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = ::dlerror();
            // Only the installed place's dlerror text replaces the reason, so a failure in the
            // build-tree place does not hide it.
            if (candidate.find(ZARVENTA_PICTURE_MODULE_DIR) != std::string::npos && error) {
                why = error;  // the installed place says most
            }
            continue;
        }
        void* entry = ::dlsym(module, ZARVENTA_PICTURE_MODULE_ENTRY);
        if (entry == nullptr) {
            why = Fill(Tr("%1 is not Zarventa's picture module"), {candidate});
            continue;
        }
        // The module is never closed, so the formats the entry returns stay valid for the rest of
        // the process.
        return {reinterpret_cast<Entry>(entry)(), {}};
    }
    return OtherFormatsLookup::Failed(
        Fill(Tr("pictures other than bitmaps cannot be read here (%1)"), {why}));
}

}  // namespace

OtherFormatsLookup LoadPictureModule() {
    static const OtherFormatsLookup lookup = Load();
    return lookup;
}

}  // namespace zarventa::cli

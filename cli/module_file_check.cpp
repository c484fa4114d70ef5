/*
 * Checks a file before it is loaded as a shared library. It opens the file, requires a regular
 * file, reads the ELF header and requires this machine's class with type ET_DYN. It then requires
 * the program and section header tables, and the file range of every PT_LOAD segment, to lie
 * within the file's size. The first failed check returns a reason for the user; an empty string
 * means no problem was found.
 */
#include "cli/module_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "files/posix_file.h"
#include "translation/translate.h"

namespace zarventa::cli {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Tests offset first and then compares size with fileSize - offset, so the subtraction cannot wrap
// and offset + size is never formed. For example, offset 100 and size 50 in a 120-byte file gives
// 50 <= 20, which is false.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

bool IsNativeElf(const Header& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
           header.e_type == ET_DYN && header.e_phentsize == sizeof(ProgramHeader);
}

}  // namespace

std::string SharedObjectProblem(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // A file that cannot be opened or examined gives an empty answer, so dlopen gets the chance to
    // report why.
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        return Tr("it is not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    Header header{};
    if (size < sizeof header ||
        ReadAllAt(fd.Get(), std::span(reinterpret_cast<std::uint8_t*>(&header), sizeof header),
                  0) != 0) {
        return Tr("it is too short to be a shared library");
    }
    if (!IsNativeElf(header)) {
        return Tr("it is not a shared library of this machine");
    }
    // e_phnum is widened to 64 bits before the multiplication.
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(ProgramHeader);
    if (!Within(header.e_phoff, tableBytes, size) ||
        !Within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, size)) {
        return Tr("it is cut short: its headers reach past its end");
    }
    std::vector<ProgramHeader> programs(header.e_phnum);
    if (ReadAllAt(fd.Get(), std::span(reinterpret_cast<std::uint8_t*>(programs.data()), tableBytes),
                  header.e_phoff) != 0) {
        return Tr("it cannot be read");
    }
    for (const ProgramHeader& program : programs) {
        if (program.p_type == PT_LOAD && !Within(program.p_offset, program.p_filesz, size)) {
            return Tr("it is cut short: a part to load reaches past its end");
        }
    }
    return {};
}

}  // namespace zarventa::cli

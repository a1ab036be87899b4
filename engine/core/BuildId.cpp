#include "engine/core/BuildId.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <string_view>

namespace rg {
namespace {

constexpr std::string_view kHex = "0123456789abcdef";

// Append the GNU build id of one loaded object, if it has one.
void AppendBuildId(const dl_phdr_info& object, std::string& out) {
    for (ElfW(Half) i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) {
            continue;
        }
        const auto* at = reinterpret_cast<const unsigned char*>(object.dlpi_addr + segment.p_vaddr);
        const unsigned char* end = at + segment.p_memsz;
        // Notes are a header, a name and a description, each padded to four bytes.
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            const unsigned char* next = desc + ((note.n_descsz + 3) & ~3u);
            if (next > end) {
                break;
            }
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                if (!out.empty()) {
                    out += '-';
                }
                for (const unsigned char* b = desc; b < desc + note.n_descsz; ++b) {
                    out += kHex[*b >> 4];
                    out += kHex[*b & 15];
                }
                return;
            }
            at = next;
        }
    }
}

// Return the build ids of the loaded objects `wanted` accepts by file name (the program itself
// has an empty name), joined in load order.
template <typename Wanted>
std::string BuildIdsOf(Wanted wanted) {
    struct Search {
        Wanted wanted;
        std::string id;
    } search{wanted, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void* data) {
            auto& search = *static_cast<Search*>(data);
            if (search.wanted(std::string_view(object->dlpi_name ? object->dlpi_name : ""))) {
                AppendBuildId(*object, search.id);
            }
            return 0;
        },
        &search);
    return search.id;
}

}  // namespace

std::string ProgramBuildId() {
    return BuildIdsOf([](std::string_view name) {
        return name.empty() || name.find("railguard") != std::string_view::npos;
    });
}

std::string LibraryBuildId() {
    const std::string own = BuildIdsOf(
        [](std::string_view name) { return name.find("railguard") != std::string_view::npos; });
    if (own.empty()) {
        return own;
    }
    const std::string navigation = BuildIdsOf([](std::string_view name) {
        return name.find("libRecast") != std::string_view::npos ||
               name.find("libDetour") != std::string_view::npos;
    });
    return navigation.empty() ? own : own + "-" + navigation;
}

}  // namespace rg

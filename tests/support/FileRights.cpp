#include "support/FileRights.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The calling thread's capabilities, read or written with the raw system calls, which the C
// library does not wrap.
struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    Capabilities() { syscall(SYS_capget, &header, data); }
    void Apply() { syscall(SYS_capset, &header, data); }
};

constexpr unsigned int ModeOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

WithoutFileModeOverride::WithoutFileModeOverride() {
    Capabilities capabilities;
    effective_ = capabilities.data[0].effective;
    capabilities.data[0].effective &= ~ModeOverrides;
    capabilities.Apply();
}

WithoutFileModeOverride::~WithoutFileModeOverride() {
    // The permitted set still holds them, so they can be taken back.
    Capabilities capabilities;
    capabilities.data[0].effective = effective_;
    capabilities.Apply();
}

#pragma once

// Tests run as root in CI, and root reads a file or a folder whatever its mode. While an object
// of this class lives, the calling thread does without the capabilities that override file
// modes, so a mode of 000 keeps it out as it keeps out any user.
class WithoutFileModeOverride {
public:
    WithoutFileModeOverride();
    ~WithoutFileModeOverride();
    WithoutFileModeOverride(const WithoutFileModeOverride&) = delete;
    WithoutFileModeOverride& operator=(const WithoutFileModeOverride&) = delete;

private:
    unsigned int effective_ = 0;
};

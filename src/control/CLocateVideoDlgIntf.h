#pragma once

#include <string>

// Asked by the importer when a video file named in a transcript cannot be found. On true, path holds the
// full path the user chose; on false (or an empty or very short path) the user gave up.
class CLocateVideoDlgIntf {
public:
    virtual ~CLocateVideoDlgIntf() = default;
    virtual bool LocateVideo(std::string& path) = 0;
};

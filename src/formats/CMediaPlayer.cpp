#include "formats/CMediaPlayer.h"

#include "formats/IImportLog.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstring>
#include <mutex>

// Containers that hold video, and WAV for the sound recordings that transcripts may name in place of a
// video. Raw streams and text-like formats are left out: libavformat would invent a length for almost any
// file in them.
const char* const kVideoContainerFormats =
    "mpeg,mpegts,asf,avi,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,flv,ogg,wav";

namespace {

// Milliseconds of the media stream, or of the whole file when the stream does not say.
std::int64_t VideoDurationMs(const AVFormatContext* context, int streamIndex)
{
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
        return av_rescale(context->duration, 1000, AV_TIME_BASE);
    }
    const AVStream* stream = context->streams[streamIndex];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    }
    return 0;
}

// The stream whose length counts: a video stream, or the sound of a WAV file; -1 when there is none.
int MediaStream(AVFormatContext* context)
{
    if (avformat_find_stream_info(context, nullptr) < 0) {
        return -1;
    }
    int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0 || std::strcmp(context->iformat->name, "wav") != 0) {
        return video;
    }
    return av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
}

}  // namespace

CMediaPlayer::CMediaPlayer(IImportLog* log) : m_pLog(log)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

CMediaPlayer::~CMediaPlayer()
{
    Unload();
}

void CMediaPlayer::Log(const char* format, ...)
{
    if (!m_pLog) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLog->PrefixedParagraphV("CMediaPlayer: ", format, args);
    va_end(args);
}

int CMediaPlayer::Load(const std::string& path)
{
    Unload();
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        Log("Failed to create an instance of the Filter Graph Manager");
        return kCannotSetUp;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kVideoContainerFormats, 0);
    int opened = avformat_open_input(&context, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    int stream = opened == 0 ? MediaStream(context) : -1;
    if (stream < 0) {
        if (opened == 0) {
            avformat_close_input(&context);  // a failed open has freed the context already
        }
        Log("Failed to construct a Filter Graph for video file '%s'.  Maybe it's not a media file?",
            path.c_str());
        return kCannotRender;
    }
    m_pContext = context;
    m_iDurationMs = VideoDurationMs(context, stream);
    return kLoaded;
}

std::int64_t CMediaPlayer::GetDuration() const
{
    return m_pContext ? m_iDurationMs : 0;
}

void CMediaPlayer::Unload()
{
    if (m_pContext) {
        avformat_close_input(&m_pContext);
    }
    m_iDurationMs = 0;
}

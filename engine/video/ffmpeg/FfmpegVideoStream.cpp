// The video decoder module: FFmpeg and every library it pulls in are loaded
// with this file when a video opens, and leave with it when the last one
// closes. It reaches the engine only through VideoStream and the report
// function it is given, so it carries no copy of the engine's state.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/video/VideoStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Frame times come from integer ticks of odd time bases (1/10240 s); a clock
// at exactly 0.3 s must still show the frame stamped 0.3 s.
constexpr double timeSlack = 1e-6;

template <class T, void (*Free)(T**)>
struct FreeWith {
    void operator()(T* p) const { Free(&p); }
};
struct FreeScaler {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FreeWith<AVFormatContext, avformat_close_input>>;
using CodecPtr = std::unique_ptr<AVCodecContext, FreeWith<AVCodecContext, avcodec_free_context>>;
using PacketPtr = std::unique_ptr<AVPacket, FreeWith<AVPacket, av_packet_free>>;
using FramePtr = std::unique_ptr<AVFrame, FreeWith<AVFrame, av_frame_free>>;
using ScalerPtr = std::unique_ptr<SwsContext, FreeScaler>;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

double Seconds(std::int64_t timestamp, AVRational timeBase) {
    return static_cast<double>(timestamp) * av_q2d(timeBase);
}

// Only local files and only the WebM (matroska) and MP4 (mov) demuxers: a
// crafted file must not make us fetch URLs, follow playlists or wake up one
// of the many rarely used demuxers.
FormatPtr OpenContainer(const std::filesystem::path& file, int& error) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "matroska,webm,mov,mp4", 0);
    AVFormatContext* format = nullptr;
    error = avformat_open_input(&format, file.string().c_str(), nullptr, &options);
    av_dict_free(&options);
    return FormatPtr(error < 0 ? nullptr : format);  // freed by libavformat on failure
}

// The header's length of the stream; negative when the header does not say
// (a guess from the bit rate counts as not saying).
double HeaderDuration(const AVFormatContext& format, const AVStream& stream) {
    if (format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return -1.0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return Seconds(stream.duration, stream.time_base);
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return static_cast<double>(format.duration) / AV_TIME_BASE;
    return -1.0;
}

// The end of the stream's last packet, for files without a length in their
// header (a WebM written to a pipe). Reads packets only, decodes nothing.
double ScanDuration(const std::filesystem::path& file, int index, double startSeconds) {
    int error = 0;
    FormatPtr format = OpenContainer(file, error);
    PacketPtr packet(av_packet_alloc());
    if (!format || !packet || index >= static_cast<int>(format->nb_streams)) return 0.0;
    const AVRational timeBase = format->streams[index]->time_base;
    double end = 0.0;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE)
            end = std::max(end, Seconds(packet->pts, timeBase) - startSeconds +
                                    Seconds(std::max<std::int64_t>(packet->duration, 0), timeBase));
        av_packet_unref(packet.get());
    }
    return end;
}

struct Decoding {
    std::filesystem::path file;
    FormatPtr format;
    CodecPtr codec;
    PacketPtr packet;
    FramePtr shown;  // the frame on screen
    FramePtr ahead;  // the one after it, decoded to learn when `shown` ends
    ScalerPtr scaler;
    int index = -1;
    AVRational timeBase{0, 1};
    double startSeconds = 0.0;
    double shownTime = 0.0;
    double aheadTime = 0.0;
    bool hasAhead = false;
    bool draining = false;         // no packets left; the codec hands out what it holds
    std::int64_t shownNumber = 0;  // 1 for the first frame since opening
    bool errorReported = false;
    VideoErrorReport report = nullptr;

    // Once per opening, so a damaged file cannot flood the log.
    void Report(const std::string& what) {
        if (errorReported) return;
        errorReported = true;
        report("Video \"" + file.string() + "\": " + what);
    }

    double TimeOf(const AVFrame& frame) const {
        if (frame.best_effort_timestamp == AV_NOPTS_VALUE) return shownNumber > 0 ? shownTime : 0.0;
        return Seconds(frame.best_effort_timestamp, timeBase) - startSeconds;
    }

    // Decodes the next frame into `ahead`; false at the end of the stream.
    bool DecodeAhead() {
        hasAhead = false;
        for (;;) {
            int result = avcodec_receive_frame(codec.get(), ahead.get());
            if (result == 0) {
                aheadTime = TimeOf(*ahead);
                hasAhead = true;
                return true;
            }
            if (result == AVERROR_EOF) return false;
            if (result != AVERROR(EAGAIN)) {
                Report("cannot decode: " + AvError(result));
                return false;
            }
            if (draining) return false;
            result = av_read_frame(format.get(), packet.get());
            if (result < 0) {
                if (result != AVERROR_EOF) Report("cannot read further: " + AvError(result));
                draining = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == index) {
                result = avcodec_send_packet(codec.get(), packet.get());
                if (result < 0) Report("skipping a damaged frame: " + AvError(result));
            }
            av_packet_unref(packet.get());
        }
    }
};

}  // namespace

class FfmpegVideoStream : public VideoStream {
public:
    FfmpegVideoStream(int maxSide, VideoErrorReport report) : maxSide(maxSide), report(report) {}

    int Width() const override { return width; }
    int Height() const override { return height; }
    double Duration() const override { return duration; }
    double FrameRate() const override { return frameRate; }
    bool FrameAt(double seconds, Texture& out) override;

    // Opens `file` in place of what was open. False (reported) when it cannot be played.
    bool Open(const std::filesystem::path& file);

private:
    const int maxSide;
    const VideoErrorReport report;
    std::unique_ptr<Decoding> stream;
    int width = 0;
    int height = 0;
    double duration = 0.0;
    double frameRate = 0.0;
    // What the last FrameAt wrote, compared by address only.
    const Texture* writtenTo = nullptr;
    std::int64_t writtenNumber = 0;

    bool Refuse(const std::filesystem::path& file, const std::string& why) {
        report("Video \"" + file.string() + "\" cannot be played: " + why);
        return false;
    }
    void ShowNextFrame();
    bool WriteShownFrame(Texture& out);
};

bool FfmpegVideoStream::Open(const std::filesystem::path& file) {
    auto s = std::make_unique<Decoding>();
    s->file = file;  // copied first: `file` may belong to the stream freed below
    s->report = report;
    stream.reset();
    writtenTo = nullptr;
    writtenNumber = 0;

    int error = 0;
    s->format = OpenContainer(s->file, error);
    if (!s->format) return Refuse(s->file, "not a readable WebM or MP4 file (" + AvError(error) + ")");
    if ((error = avformat_find_stream_info(s->format.get(), nullptr)) < 0)
        return Refuse(s->file, "unreadable stream information (" + AvError(error) + ")");

    const AVCodec* decoder = nullptr;
    s->index = av_find_best_stream(s->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->index < 0) return Refuse(s->file, "no video stream");
    const AVStream& avStream = *s->format->streams[s->index];
    const AVCodecParameters& params = *avStream.codecpar;
    if (params.codec_id != AV_CODEC_ID_VP9 && params.codec_id != AV_CODEC_ID_H264)
        return Refuse(s->file, std::string("the codec is ") + avcodec_get_name(params.codec_id) +
                                   ", only VP9 and H.264 are played");
    if (params.width <= 0 || params.height <= 0 || params.width > maxSide || params.height > maxSide)
        return Refuse(s->file, "frame size " + std::to_string(params.width) + "x" + std::to_string(params.height) +
                                   " is outside 1.." + std::to_string(maxSide));
    if (avStream.time_base.num <= 0 || avStream.time_base.den <= 0) return Refuse(s->file, "no time base");
    if (!decoder) return Refuse(s->file, "no decoder available");

    s->codec.reset(avcodec_alloc_context3(decoder));
    s->packet.reset(av_packet_alloc());
    s->shown.reset(av_frame_alloc());
    s->ahead.reset(av_frame_alloc());
    if (!s->codec || !s->packet || !s->shown || !s->ahead) return Refuse(s->file, "out of memory");
    if ((error = avcodec_parameters_to_context(s->codec.get(), &params)) < 0)
        return Refuse(s->file, "bad codec parameters (" + AvError(error) + ")");
    // The decoder checks every frame against this, also frames that change size mid-stream.
    s->codec->max_pixels = static_cast<std::int64_t>(maxSide) * maxSide;
    if ((error = avcodec_open2(s->codec.get(), decoder, nullptr)) < 0)
        return Refuse(s->file, "the decoder does not start (" + AvError(error) + ")");

    s->timeBase = avStream.time_base;
    s->startSeconds = avStream.start_time != AV_NOPTS_VALUE ? Seconds(avStream.start_time, s->timeBase) : 0.0;
    if (!s->DecodeAhead()) return Refuse(s->file, "no frame decodes");

    double length = HeaderDuration(*s->format, avStream);
    if (length < 0.0) length = ScanDuration(s->file, s->index, s->startSeconds);
    AVRational rate = avStream.avg_frame_rate.num > 0 ? avStream.avg_frame_rate : avStream.r_frame_rate;

    width = params.width;
    height = params.height;
    duration = length;
    frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    stream = std::move(s);
    return true;
}

bool FfmpegVideoStream::FrameAt(double seconds, Texture& out) {
    if (!stream) return false;
    if (!(seconds > 0.0)) seconds = 0.0;  // negative or NaN
    if (stream->shownNumber > 1 && seconds < stream->shownTime - timeSlack && !Open(stream->file)) return false;
    if (stream->shownNumber == 0) ShowNextFrame();  // Open made sure there is a frame ahead
    while (stream->hasAhead && stream->aheadTime <= seconds + timeSlack) ShowNextFrame();
    return WriteShownFrame(out);
}

// Moves the frame decoded ahead onto the screen and decodes the one after it.
void FfmpegVideoStream::ShowNextFrame() {
    Decoding& s = *stream;
    std::swap(s.shown, s.ahead);
    s.shownTime = s.aheadTime;
    ++s.shownNumber;
    s.DecodeAhead();
}

bool FfmpegVideoStream::WriteShownFrame(Texture& out) {
    Decoding& s = *stream;
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    if (&out == writtenTo && s.shownNumber == writtenNumber && out.width == width && out.height == height &&
        out.rgba.size() == size)
        return true;

    const AVFrame& frame = *s.shown;
    // Frames of another size than the header's are scaled to it, so the
    // texture never outgrows the size checked at opening.
    s.scaler.reset(sws_getCachedContext(s.scaler.release(), frame.width, frame.height,
                                        static_cast<AVPixelFormat>(frame.format), width, height, AV_PIX_FMT_BGRA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!s.scaler) {
        s.Report("cannot convert frames of this pixel format");
        return false;
    }
    out.width = width;
    out.height = height;
    out.order = Texture::Order::Bgra;  // the renderer's own: each frame is uploaded as it is
    out.rgba.resize(size);
    // sws_scale reads four planes and strides, even for RGBA's one.
    std::uint8_t* planes[4] = {out.rgba.data()};
    const int strides[4] = {width * 4};
    sws_scale(s.scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    out.opaque = format && !(format->flags & AV_PIX_FMT_FLAG_ALPHA);
    ++out.version;
    writtenTo = &out;
    writtenNumber = s.shownNumber;
    return true;
}

extern "C" __attribute__((visibility("default"))) VideoStream* OpenVideoStream(const char* file, int maxSide,
                                                                               VideoErrorReport report) {
    // FFmpeg sets aside what a file's tables claim before reading them: a
    // 972-byte MP4 asked for 1.7 GB of sync-sample entries. No block of a
    // playable clip comes near this; FFmpeg's own limit is 2 GB.
    static const bool blocksCapped = [] {
        av_max_alloc(std::size_t{128} << 20);
        return true;
    }();
    (void)blocksCapped;
    auto opened = std::make_unique<FfmpegVideoStream>(maxSide, report);
    return opened->Open(file) ? opened.release() : nullptr;
}

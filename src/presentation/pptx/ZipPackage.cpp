#include "presentation/pptx/ZipPackage.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "presentation/EngineError.h"

namespace sw::pres {

// State of the libzip source callback over the byte source. Exceptions must
// not cross libzip's C frames, so a failed read is kept here and rethrown.
struct ZipPackage::SourceState {
    const ByteSource* source = nullptr;
    std::uint64_t pos = 0;
    zip_error_t error{};
    std::string readFailure;
    bool outOfMemory = false;  // a read ran out of memory
    // libzip asks for headers a few bytes at a time; small reads are served
    // from one read-ahead window instead of a system call each.
    // The window is allocated once and never cleared: only its first
    // windowLength bytes are ever read.
    static constexpr std::size_t kWindow = 64 * 1024;
    std::unique_ptr<std::byte[]> window;
    std::size_t windowLength = 0;
    std::uint64_t windowStart = 0;

    std::size_t read(void* data, std::size_t len) {
        if (len >= kWindow) return source->readAt(pos, {static_cast<std::byte*>(data), len});
        if (pos < windowStart || pos + len > windowStart + windowLength) {
            if (!window) window.reset(new std::byte[kWindow]);
            windowLength = 0;  // a failed read leaves no stale bytes behind
            windowLength = source->readAt(pos, {window.get(), kWindow});
            windowStart = pos;
        }
        if (pos >= windowStart + windowLength) return 0;
        std::size_t n = std::min<std::uint64_t>(len, windowStart + windowLength - pos);
        if (n > 0) std::memcpy(data, window.get() + (pos - windowStart), n);
        return n;
    }
};

namespace {

zip_int64_t sourceCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* s = static_cast<ZipPackage::SourceState*>(userdata);
    const std::uint64_t size = s->source->size();
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s->pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        if (s->pos >= size) return 0;
        std::uint64_t n = std::min<std::uint64_t>(len, size - s->pos);
        try {
            std::size_t got = s->read(data, static_cast<std::size_t>(n));
            s->pos += got;
            return static_cast<zip_int64_t>(got);
        } catch (const std::bad_alloc&) {
            s->outOfMemory = true;
            zip_error_set(&s->error, ZIP_ER_MEMORY, 0);
            return -1;
        } catch (const std::exception& e) {
            try {
                s->readFailure = e.what();
            } catch (const std::bad_alloc&) {
                s->outOfMemory = true;
            }
            zip_error_set(&s->error, s->outOfMemory ? ZIP_ER_MEMORY : ZIP_ER_READ, 0);
            return -1;
        }
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = size;
        st->comp_size = size;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        zip_int64_t pos = zip_source_seek_compute_offset(s->pos, size, data, len, &s->error);
        if (pos < 0) return -1;
        s->pos = static_cast<std::uint64_t>(pos);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(s->pos);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Memory that ran out inside libzip (its own allocations, or a read of ours)
// is reported as such, never as a damaged package or a read error. libzip
// does not always say so itself: while it looks for the central directory a
// failed allocation comes out as "Not a zip archive". The C library's
// allocator leaves ENOMEM in errno when it fails, so errno is cleared before
// each libzip call and read after a failure.
bool outOfMemory(const ZipPackage::SourceState& state, const zip_error_t* error) {
    return state.outOfMemory || errno == ENOMEM || (error && zip_error_code_zip(error) == ZIP_ER_MEMORY);
}

void throwIfOutOfMemory(const ZipPackage::SourceState& state, const zip_error_t* error) {
    if (outOfMemory(state, error)) throw std::bad_alloc();
}

// Closes a zip file handle however the read ends.
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

ZipPackage::ZipPackage(const ByteSource& source) : source_(source), state_(std::make_unique<SourceState>()) {
    state_->source = &source;
    zip_error_init(&state_->error);
    zip_error_t error;
    zip_error_init(&error);
    errno = 0;
    zip_source_t* src = zip_source_function_create(sourceCallback, state_.get(), &error);
    if (!src) {
        throwIfOutOfMemory(*state_, &error);
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw EngineError(ErrorKind::Damaged, damaged(reason));
    }
    zip_ = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!zip_) {
        const bool noMemory = outOfMemory(*state_, &error);
        zip_source_free(src);
        if (noMemory) {
            zip_error_fini(&error);
            throw std::bad_alloc();
        }
        if (!state_->readFailure.empty()) {
            zip_error_fini(&error);
            throw EngineError(ErrorKind::Io, state_->readFailure);
        }
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw EngineError(ErrorKind::Damaged, damaged(reason));
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage() {
    if (zip_) zip_discard(zip_);
    zip_error_fini(&state_->error);
}

std::string ZipPackage::damaged(const std::string& reason) const {
    return "\"" + source_.name() + "\": the package is damaged: " + reason;
}

void ZipPackage::forEachName(const std::function<void(std::string_view)>& each) const {
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        errno = 0;
        const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name) {
            throwIfOutOfMemory(*state_, zip_get_error(zip_));
            throw EngineError(ErrorKind::Damaged, damaged(std::string("cannot list its parts: ") + zip_strerror(zip_)));
        }
        each(name);
    }
}

ZipPackage::Hold ZipPackage::hold(const std::string& part) const { return Hold(*this, part); }

void ZipPackage::Hold::resize(std::uint64_t bytes) {
    const std::uint64_t others = package_->held_ - bytes_;
    if (bytes > kMaxHeld - others)
        throw EngineError(ErrorKind::TooLarge,
                          "\"" + package_->fileName() + "\": part " + part_ + " is too large to read: with the parts " +
                              "held at once it would take more than " + std::to_string(kMaxHeld >> 20) +
                              " MiB of memory; the package is rejected as too large");
    package_->held_ = others + bytes;
    bytes_ = bytes;
}

std::optional<std::string> ZipPackage::read(const std::string& part) const {
    zip_int64_t index = zip_name_locate(zip_, part.c_str(), 0);
    if (index < 0) index = zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    const auto idx = static_cast<zip_uint64_t>(index);
    const auto cannotRead = [&](const std::string& reason) {
        return EngineError(ErrorKind::Damaged, damaged("cannot read part " + part + ": " + reason));
    };
    const auto tooLarge = [&]() {
        return EngineError(ErrorKind::TooLarge, "\"" + source_.name() + "\": part " + part + " inflates to more than " +
                                                    std::to_string(kMaxPartSize >> 20) +
                                                    " MiB; the package is rejected as too large (possibly a zip "
                                                    "bomb)");
    };

    zip_stat_t st;
    errno = 0;
    if (zip_stat_index(zip_, idx, 0, &st) != 0) {
        throwIfOutOfMemory(*state_, zip_get_error(zip_));
        throw cannotRead(zip_strerror(zip_));
    }
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartSize) throw tooLarge();

    errno = 0;
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, idx, 0));
    if (!file) {
        throwIfOutOfMemory(*state_, zip_get_error(zip_));
        if (!state_->readFailure.empty()) throw EngineError(ErrorKind::Io, state_->readFailure);
        throw cannotRead(zip_strerror(zip_));
    }
    // The declared size is only a hint: a lying header must not make us
    // allocate more than the cap, nor stop us from noticing a longer stream.
    // The part is inflated straight into the string; past the declared size
    // the string grows as the stream goes on, each step held against the
    // package's cap together with the copy it is made from.
    Hold held = hold(part);
    std::string bytes;
    std::size_t filled = 0;
    const std::size_t declared = static_cast<std::size_t>((st.valid & ZIP_STAT_SIZE) ? st.size : 0);
    held.resize(declared + 1);
    bytes.resize(declared + 1);
    for (;;) {
        if (filled == bytes.size()) {
            const std::size_t grown = std::min<std::uint64_t>(bytes.size() * 2 + 4096, kMaxPartSize + 1);
            held.resize(bytes.capacity() + grown);
            bytes.resize(grown);
            held.resize(bytes.capacity());
        }
        errno = 0;
        zip_int64_t n = zip_fread(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            throwIfOutOfMemory(*state_, zip_file_get_error(file.get()));
            if (!state_->readFailure.empty()) throw EngineError(ErrorKind::Io, state_->readFailure);
            throw cannotRead(zip_error_strerror(zip_file_get_error(file.get())));
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled > kMaxPartSize) throw tooLarge();
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace sw::pres

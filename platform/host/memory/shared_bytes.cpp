#include "platform/host/memory/shared_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace host {

namespace {

// A mapping of memory, unmapped when it goes.
class Mapping {
public:
    Mapping() = default;
    Mapping(std::uint8_t* address, std::size_t size) : address_(address), size_(size) {}
    Mapping(Mapping&& other) noexcept
        : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    Mapping& operator=(Mapping&& other) noexcept {
        if (this != &other) {
            Unmap();
            address_ = std::exchange(other.address_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~Mapping() { Unmap(); }

    std::uint8_t* Address() const { return address_; }
    std::size_t Size() const { return size_; }
    explicit operator bool() const { return address_ != nullptr; }

private:
    void Unmap() {
        if (address_ != nullptr) ::munmap(address_, size_);
        address_ = nullptr;
    }

    std::uint8_t* address_ = nullptr;
    std::size_t size_ = 0;
};

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_ = -1;
};

Mapping Map(int fd, std::size_t size, int sharing) {
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, sharing, fd, 0);
    return address == MAP_FAILED ? Mapping() : Mapping(static_cast<std::uint8_t*>(address), size);
}

// Whether no page of a copy-on-write mapping has been written, i.e. none of its pages has
// become the process's own: the page map flags those (present, but not a file page).
// Unknown counts as written.
bool Unwritten(const Mapping& mapping) {
    constexpr std::uint64_t PRESENT = std::uint64_t{1} << 63;
    constexpr std::uint64_t SWAPPED = std::uint64_t{1} << 62;
    constexpr std::uint64_t FILE_PAGE = std::uint64_t{1} << 61;
    static const long PAGE = ::sysconf(_SC_PAGESIZE);
    const Descriptor map(::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC));
    if (map.Get() < 0 || PAGE <= 0) return false;
    const std::size_t first = reinterpret_cast<std::uintptr_t>(mapping.Address()) / static_cast<std::size_t>(PAGE);
    const std::size_t pages = (mapping.Size() + static_cast<std::size_t>(PAGE) - 1) / static_cast<std::size_t>(PAGE);
    std::array<std::uint64_t, 4096> entries{};
    for (std::size_t done = 0; done < pages;) {
        const std::size_t n = std::min(entries.size(), pages - done);
        const auto want = static_cast<ssize_t>(n * sizeof(std::uint64_t));
        if (::pread(map.Get(), entries.data(), static_cast<std::size_t>(want),
                    static_cast<off_t>((first + done) * sizeof(std::uint64_t))) != want) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t e = entries[i];
            if ((e & SWAPPED) != 0 || ((e & PRESENT) != 0 && (e & FILE_PAGE) == 0)) return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

namespace detail {

// Where a run's bytes are: on the heap, in a memory file mapped shared, or in a copy-on-write
// mapping of another store's memory file.
struct Store {
    std::vector<std::uint8_t> heap;
    Descriptor file;
    Mapping mapping;
    std::shared_ptr<const Store> origin;  // for a copy-on-write mapping: whose file it maps
    // A copy-on-write mapping of this store's file that came back unwritten. Lending it again
    // saves mapping (and faulting in) the file's pages at every paste of the same bytes.
    mutable Mapping spare;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() {
        if (origin != nullptr && !origin->spare && Unwritten(mapping)) origin->spare = std::move(mapping);
    }

    std::uint8_t* Data() { return mapping ? mapping.Address() : heap.data(); }
    const std::uint8_t* Data() const { return mapping ? mapping.Address() : heap.data(); }
    bool IsFile() const { return file.Get() >= 0; }
};

}  // namespace detail

namespace {

using detail::Store;

// A memory file of `size` zero bytes mapped shared; null when the system offers none. Its
// pages are allocated here, so that a block the memory cannot hold is refused at once
// (std::bad_alloc) rather than failing when it is written.
std::shared_ptr<Store> FileStore(std::size_t size) {
    Descriptor fd(::memfd_create("corvane-bytes", MFD_CLOEXEC));
    if (fd.Get() < 0) return nullptr;
    if (::fallocate(fd.Get(), 0, 0, static_cast<off_t>(size)) != 0) {
        if (errno == ENOSPC || errno == ENOMEM || errno == EFBIG) throw std::bad_alloc();
        return nullptr;
    }
    Mapping mapping = Map(fd.Get(), size, MAP_SHARED);
    if (!mapping) return nullptr;
    auto store = std::make_shared<Store>();
    store->file = std::move(fd);
    store->mapping = std::move(mapping);
    return store;
}

std::shared_ptr<Store> HeapStore(std::vector<std::uint8_t> bytes) {
    auto store = std::make_shared<Store>();
    store->heap = std::move(bytes);
    return store;
}

}  // namespace

SharedBytes::SharedBytes(std::vector<std::uint8_t> bytes) {
    if (bytes.size() >= FILE_BACKED_BYTES) {
        *this = CopyOf(bytes);
        return;
    }
    const std::size_t size = bytes.size();
    *this = SharedBytes(HeapStore(std::move(bytes)), size);
}

SharedBytes::SharedBytes(std::initializer_list<std::uint8_t> bytes)
    : SharedBytes(std::vector<std::uint8_t>(bytes)) {}

SharedBytes::SharedBytes(std::shared_ptr<const Store> store, std::size_t size)
    : store_(std::move(store)), size_(size) {
    data_ = size_ > 0 ? store_->Data() : nullptr;
}

SharedBytes SharedBytes::CopyOf(std::span<const std::uint8_t> bytes) {
    return ByteBuffer::CopyOf(bytes).Share(bytes.size());
}

bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return a.size_ == b.size_ && (a.data_ == b.data_ || a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

ByteBuffer::~ByteBuffer() = default;

ByteBuffer ByteBuffer::Zeroed(std::size_t size) {
    ByteBuffer buffer;
    if (size == 0) return buffer;
    if (size >= FILE_BACKED_BYTES) buffer.store_ = FileStore(size);
    if (buffer.store_ == nullptr) buffer.store_ = HeapStore(std::vector<std::uint8_t>(size, 0));
    buffer.data_ = buffer.store_->Data();
    buffer.size_ = size;
    return buffer;
}

ByteBuffer ByteBuffer::CopyOf(std::span<const std::uint8_t> bytes) {
    ByteBuffer buffer = Zeroed(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return buffer;
}

ByteBuffer ByteBuffer::CopyOf(const SharedBytes& bytes) {
    const std::shared_ptr<const Store>& origin = bytes.store_;
    if (bytes.empty() || origin == nullptr || !origin->IsFile()) return CopyOf(std::span(bytes.data(), bytes.size()));
    auto store = std::make_shared<Store>();
    store->mapping = origin->spare ? std::move(origin->spare) : Map(origin->file.Get(), origin->mapping.Size(), MAP_PRIVATE);
    if (!store->mapping) return CopyOf(std::span(bytes.data(), bytes.size()));
    store->origin = origin;
    ByteBuffer buffer;
    buffer.store_ = std::move(store);
    buffer.data_ = buffer.store_->Data();
    buffer.size_ = bytes.size();
    return buffer;
}

SharedBytes ByteBuffer::Share(std::size_t size) const {
    size = std::min(size, size_);
    if (store_ == nullptr || size == 0) return {};
    if (store_->origin != nullptr) return SharedBytes::CopyOf(std::span<const std::uint8_t>(data_, size));
    return SharedBytes(store_, size);
}

}  // namespace host

#include "engine/data/rez_archive.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zorbit {

namespace {
constexpr uint32_t kHeaderSize = 139;
constexpr int kMaxDepth = 16;

bool byName(const RezEntry* a, const RezEntry* b) { return a->name < b->name; }
}  // namespace

namespace {

// normalizeRezPath, appended to out (which holds a normalised path or nothing).
void appendNormalized(std::string& out, const char* path, size_t length) {
    const size_t begin = out.size();
    for (size_t i = 0; i < length; ++i) {
        const char c = path[i];
        if (c == '\\' || c == '/') {
            if (out.size() > begin && out.back() != '/') out.push_back('/');
        } else {
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }
    if (out.size() > begin && out.back() == '/') out.pop_back();
}

}  // namespace

std::string normalizeRezPath(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    appendNormalized(out, path.data(), path.size());
    return out;
}

std::unique_ptr<RezArchive> RezArchive::open(const std::string& path) {
    std::unique_ptr<RezArchive> a(new RezArchive(std::make_unique<MappedFile>(path)));
    ByteView all = a->bytes();
    if (all.size() < kHeaderSize) throw std::runtime_error("REZ zu kurz: " + path);
    if (all.u32(127) != 1) throw std::runtime_error("REZ-Version nicht 1: " + path);
    uint32_t rootOffset = all.u32(131), rootSize = all.u32(135);
    // offset + size must equal the length without wrapping.
    if (rootOffset > all.size() || all.size() - rootOffset != rootSize)
        throw std::runtime_error("REZ-Wurzelverzeichnis nicht am Dateiende: " + path);
    a->directories_.insert("");
    std::vector<uint32_t> walkPath;
    a->walk(rootOffset, rootSize, "", 0, walkPath);
    // A path listed twice is served by its last entry.
    a->byPath_.reserve(a->entries_.size());
    for (size_t i = 0; i < a->entries_.size(); ++i)
        if (!a->entries_[i].name.empty()) a->byPath_.insert_or_assign(std::string_view(a->entries_[i].path), i);
    return a;
}

void RezArchive::walk(uint32_t offset, uint32_t size, const std::string& prefix, int depth,
                      std::vector<uint32_t>& walkPath) {
    // A block that is already on the walk path (it lists itself or an
    // ancestor) would repeat the walk exponentially before the depth limit
    // stops it; it counts as nesting too deep.
    // Directory entries take at least 17 bytes each, so a tree whose blocks
    // are not shared walks fewer blocks than the file has 17-byte pieces;
    // more means blocks listed again and again below each other.
    ++blocksWalked_;
    bool onPath = size != 0 && std::find(walkPath.begin(), walkPath.end(), offset) != walkPath.end();
    if (depth > kMaxDepth || onPath || blocksWalked_ > bytes().size() / 17 + 1)
        throw std::runtime_error("REZ: Verzeichnisse zu tief verschachtelt: " + path());
    ByteView block = bytes().sub(offset, size);
    walkPath.push_back(offset);
    const char* text = reinterpret_cast<const char*>(block.data());
    std::vector<size_t>* inDirectory = nullptr;  // this block's files, looked up once
    std::string name;                            // reused for every name of the block
    // The normalised name that starts at `at`; `after` is the place past its NUL.
    auto readName = [&](uint32_t at, uint32_t& after) {
        const void* nul = at < block.size() ? std::memchr(text + at, 0, block.size() - at) : nullptr;
        if (!nul) block.u8(std::max(at, block.size()));  // raises the read message
        const uint32_t end = static_cast<uint32_t>(static_cast<const char*>(nul) - text);
        after = end + 1;
        name.clear();
        appendNormalized(name, text + at, end - at);
    };
    uint32_t pos = 0;
    while (pos != block.size()) {
        uint32_t type = block.u32(pos);
        uint32_t dataOffset = block.u32(pos + 4);
        uint32_t dataSize = block.u32(pos + 8);
        block.u32(pos + 12);
        if (type == 1) {
            uint32_t after;
            readName(pos + 16, after);
            pos = after;
            // A directory without a name adds nothing to the path of its files.
            std::string dirPath = prefix.empty() || name.empty() ? prefix + name : prefix + "/" + name;
            directories_.insert(dirPath);
            walk(dataOffset, dataSize, dirPath, depth + 1, walkPath);
        } else {
            uint32_t word16 = block.u32(pos + 16);
            uint32_t ext = block.u32(pos + 20);
            block.u32(pos + 24);
            uint32_t after;
            readName(pos + 28, after);
            block.u8(after);  // the one extra byte after the name must be inside the block
            pos = after + 1;
            char extension[4];
            size_t extensionLength = 0;
            for (int shift = 24; shift >= 0; shift -= 8) {
                char c = static_cast<char>((ext >> shift) & 0xFF);
                if (c) extension[extensionLength++] = c;
            }
            const size_t nameLength = name.size();
            name.push_back('.');
            appendNormalized(name, extension, extensionLength);
            if (name.size() == nameLength + 1) name.pop_back();  // no extension: no dot
            bytes().sub(dataOffset, dataSize);
            RezEntry& e = entries_.emplace_back();
            if (!prefix.empty()) {
                e.path.reserve(prefix.size() + 1 + name.size());
                e.path.append(prefix).push_back('/');
            }
            e.path.append(name);
            e.name = name;
            e.offset = dataOffset;
            e.size = dataSize;
            e.word16 = word16;
            // An entry whose name and extension are blank names no file: it
            // stays in the walk but no lookup or listing serves it.
            if (!name.empty()) {
                if (!inDirectory) inDirectory = &byDirectory_[prefix];
                inDirectory->push_back(entries_.size() - 1);
            }
        }
    }
    walkPath.pop_back();
}

const RezEntry* RezArchive::find(const std::string& path) const {
    auto it = byPath_.find(std::string_view(normalizeRezPath(path)));
    return it == byPath_.end() ? nullptr : &entries_[it->second];
}

std::vector<const RezEntry*> RezArchive::list(const std::string& directory) const {
    std::vector<const RezEntry*> out;
    auto it = byDirectory_.find(normalizeRezPath(directory));
    if (it == byDirectory_.end()) return out;
    for (size_t i : it->second) out.push_back(&entries_[i]);
    std::stable_sort(out.begin(), out.end(), byName);
    return out;
}

bool RezArchive::hasDirectory(const std::string& path) const {
    return directories_.count(normalizeRezPath(path)) != 0;
}

bool RezArchive::owns(const RezEntry* entry) const {
    return !entries_.empty() && entry >= entries_.data() && entry < entries_.data() + entries_.size();
}

ByteView RezArchive::view(const RezEntry& entry) const { return bytes().sub(entry.offset, entry.size); }

std::unique_ptr<GameArchives> GameArchives::open(const std::string& dataDir) {
    std::unique_ptr<GameArchives> g(new GameArchives());
    g->rez_ = RezArchive::open(joinPath(dataDir, "ZORBIT.REZ"));
    std::string zzz = joinPath(dataDir, "ZORBIT.ZZZ");
    if (fileExists(zzz)) g->zzz_ = RezArchive::open(zzz);
    std::string vrz = joinPath(dataDir, "ZORBIT.VRZ");
    if (fileExists(vrz)) g->vrz_ = RezArchive::open(vrz);
    return g;
}

GameArchives::~GameArchives() {
    // Closed in the reverse order of opening.
    vrz_.reset();
    zzz_.reset();
    rez_.reset();
}

const RezEntry* GameArchives::find(const std::string& path) const {
    std::string p = normalizeRezPath(path);
    for (const RezArchive* a : {zzz_.get(), rez_.get(), vrz_.get()})
        if (a)
            if (const RezEntry* e = a->find(p)) return e;
    return nullptr;
}

ByteView GameArchives::read(const std::string& path) const {
    const RezEntry* e = find(path);
    if (!e) throw std::runtime_error("Datei fehlt in den Spieldaten: " + path);
    return view(*e);
}

ByteView GameArchives::view(const RezEntry& entry) const {
    for (const RezArchive* a : {zzz_.get(), rez_.get(), vrz_.get()})
        if (a && a->owns(&entry)) return a->view(entry);
    throw std::logic_error("RezEntry gehört zu keinem Archiv");
}

const char* GameArchives::sourceOf(const RezEntry& entry) const {
    if (zzz_ && zzz_->owns(&entry)) return "ZZZ";
    if (rez_ && rez_->owns(&entry)) return "REZ";
    if (vrz_ && vrz_->owns(&entry)) return "VRZ";
    throw std::logic_error("RezEntry gehört zu keinem Archiv");
}

std::vector<const RezEntry*> GameArchives::list(const std::string& directory) const {
    std::vector<const RezEntry*> out = rez_->list(directory);
    if (zzz_) {
        for (const RezEntry* z : zzz_->list(directory)) {
            auto same = std::find_if(out.begin(), out.end(), [&](const RezEntry* r) { return r->name == z->name; });
            if (same != out.end())
                *same = z;
            else
                out.push_back(z);
        }
        std::stable_sort(out.begin(), out.end(), byName);
    }
    if (out.empty() && vrz_) out = vrz_->list(directory);
    return out;
}

bool GameArchives::hasDirectory(const std::string& path) const {
    for (const RezArchive* a : {zzz_.get(), rez_.get(), vrz_.get()})
        if (a && a->hasDirectory(path)) return true;
    return false;
}

std::vector<const RezEntry*> GameArchives::allEntries() const {
    // The merged file system: every path once, served as find() would.
    std::map<std::string, const RezEntry*> merged;
    for (const RezArchive* a : {vrz_.get(), rez_.get(), zzz_.get()})
        if (a)
            for (const RezEntry& e : a->entries())
                if (a->find(e.path)) merged[e.path] = find(e.path);  // entries that name no file are not served
    std::vector<const RezEntry*> out;
    for (auto& [p, e] : merged) out.push_back(e);
    return out;
}

}  // namespace zorbit

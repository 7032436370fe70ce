// Clips from the game's resources. Only the WAV header is read here; the mixing backend decodes
// the samples itself.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/audio.h"
#include "platform/resources.h"
#include "runtime/audio/LoadedClips.h"

namespace tf {
namespace {

uint32_t ReadLe(const std::vector<uint8_t>& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
  return value;
}

bool HasTag(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
  return at + 4 <= bytes.size() && std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct WavLayout {
  uint32_t byteRate = 0;
  uint64_t dataBytes = 0;
  bool hasFormat = false;
  bool hasData = false;
};

// Walks the RIFF chunks for the format's byte rate and the size of the sample data.
WavLayout ReadLayout(const std::vector<uint8_t>& bytes) {
  WavLayout layout;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint64_t size = ReadLe(bytes, at + 4, 4);
    size_t body = at + 8;
    if (HasTag(bytes, at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
      layout.byteRate = ReadLe(bytes, body + 8, 4);
      layout.hasFormat = true;
    } else if (HasTag(bytes, at, "data")) {
      // A data chunk cut short by a truncated file still plays what is there.
      layout.dataBytes = std::min<uint64_t>(size, bytes.size() - body);
      layout.hasData = true;
      break;
    }
    at = body + static_cast<size_t>(size) + (size & 1);
  }
  return layout;
}

// The file's bytes in one read: a tank built in the middle of a battle loads its sounds, and a
// byte at a time through the stream costs that frame a good part of a millisecond.
std::vector<uint8_t> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes;
  if (!in) return bytes;
  std::streamoff size = in.tellg();
  if (size <= 0) return bytes;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// Every clip read from the content, by file. Explosions, rockets and replacement tanks are built in
// the middle of a battle and name the same few sounds each time; reading and parsing the file again
// would cost that frame its read. A file changed on disk since it was read is read afresh; a kept
// clip is checked against the file it came from, without looking its name up among the content's
// extensions again.
struct FileStamp {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  std::error_code error;
  FileStamp stamp{std::filesystem::last_write_time(file, error), 0};
  if (!error) stamp.size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  return stamp;
}

struct LoadedClip {
  std::filesystem::path file;
  FileStamp stamp;
  std::shared_ptr<AudioClip> clip;
};

// Keyed by the content folder and the name the clip was asked by.
struct ClipShelf {
  std::mutex mutex;
  std::unordered_map<std::string, LoadedClip> clips;
};

ClipShelf& Shelf() {
  static ClipShelf shelf;
  return shelf;
}

}  // namespace

void ForgetLoadedClips() {
  ClipShelf& shelf = Shelf();
  std::lock_guard lock(shelf.mutex);
  shelf.clips.clear();
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> bytes, const std::string& source) {
  if (bytes.size() < 12 || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) {
    Log::Error("sound \"" + source + "\" is not a WAV file; it stays silent");
    return nullptr;
  }
  WavLayout layout = ReadLayout(bytes);
  if (!layout.hasFormat || !layout.hasData || layout.byteRate == 0) {
    Log::Error("sound \"" + source + "\" has no readable format or sample data; it stays silent");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = source;
  clip->length = static_cast<float>(static_cast<double>(layout.dataBytes) / layout.byteRate);
  clip->bytes = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  ClipShelf& shelf = Shelf();
  const std::string key = Resources::root().string() + "\n" + path;
  {
    std::lock_guard lock(shelf.mutex);
    auto kept = shelf.clips.find(key);
    if (kept != shelf.clips.end() && StampOf(kept->second.file) == kept->second.stamp) return kept->second.clip;
  }
  auto found = Resources::Locate(path, {".wav"});
  if (!found) {
    Log::Error("sound \"" + path + "\" is missing; it stays silent");
    std::lock_guard lock(shelf.mutex);
    shelf.clips.erase(key);
    return nullptr;
  }
  std::optional<FileStamp> stamp = StampOf(*found);
  auto clip = FromWav(ReadWhole(*found), path);
  if (clip) clip->name = path;  // the name a clip carries is the path it was asked by
  std::lock_guard lock(shelf.mutex);
  if (clip && stamp) {
    shelf.clips[key] = {*found, *stamp, clip};
  } else {
    shelf.clips.erase(key);
  }
  return clip;
}

}  // namespace tf

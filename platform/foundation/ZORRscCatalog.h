// ZORRscCatalog: reader of resource catalogues (files NAME.rsc).
//
// LoadRscCatalog(name, pathList) looks for name.rsc in every folder of the
// ";"-separated path list (empty items skipped; "\" read as "/" where the system
// separator is "/"), in path-list order. Every folder that holds the file
// contributes: the catalogue's keys are the union of the files' keys, the file
// of the earlier folder wins when several define a key, and keys are listed in
// order of first appearance (folder order, then file order). A file is opened
// without blocking and then checked on the open handle: only a regular file of
// at most kMaxFileBytes is read (in one go by the Load* functions, as it is
// parsed by ReadEntries). Anything else in its place (a folder, a FIFO, a device, a
// symbolic link to nothing, a file that cannot be opened or read for a lasting
// reason, a file too large) counts as not found and yields a diagnostic; the
// other files of the load stand. A file that is there but cannot be read for
// a reason that may pass (locked by another process, an input/output error,
// the system busy) makes the load one to try again: LoadOutcome is TryLater,
// and the reader holds only the diagnostic that names the file and, in words,
// the reason. The same file reached twice
// (a folder listed twice, or through a link) is read once, with a warning that
// names the earlier path: files are told apart by what the system knows them
// by (device and inode; volume and 128-bit file id, or 64-bit index where the
// volume has no such id), taken from the open handle, and a file is skipped
// only when its size and last write time match the earlier one's too; the
// cost stays linear in the folders.
//
// The syntax and the handling of malformed input are those of the project's
// catalogue file format: keys are matched exactly, byte for byte; a malformed
// entry is skipped with a diagnostic and the good entries around it are kept.
//
// Ownership and lifetime: a reader owns what it loaded and releases it when it
// is destroyed or loads again. Nothing is shared between readers.
// Threads: one thread uses a reader at a time; const operations may run
// concurrently on a loaded reader.
// Failure: no function lets an exception out, except VisitEntries, which lets
// the visitor's own exceptions through. When memory runs out during a load, the
// reader ends up empty, the load returns 0 and LoadRanOutOfMemory says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ZORFoundationExport.h"
#include "ZORListValZORString.h"
#include "ZORString.h"

enum class ZORRscSeverity { Error, Warning };

// How the last load of a reader ended.
//  Read:         at least one folder held a readable file (even an empty or
//                partly malformed one).
//  NothingFound: no folder held the file (absent, a folder, a special file, a
//                file too large: the cases that count as not found).
//  OutOfMemory:  memory ran out; nothing of the load is kept.
//  TryLater:     a file exists but could not be read for a reason that may
//                pass (locked by another process, an I/O error, EAGAIN);
//                nothing of the load is kept, and a caller tries again later.
enum class ZORRscLoadOutcome { Read, NothingFound, OutOfMemory, TryLater };

// One finding of the reader, kept with the loaded catalogue for tools to show
// as "file:line:column: message". Lines and columns count from 1, as GNU tools
// count them: a line ends with LF, CR LF or a CR alone; a column counts
// characters from the start of the line (after a byte-order mark on the first
// line), one per UTF-8 character and one per ill-formed sequence, and a tab
// moves to the next tab stop (every 8 columns: a tab at column 1 leads to
// column 9). Line and column 0 mean the file as a whole (it could not be read,
// or was read already); column 0 alone, no particular column (the note that
// ends a file's list when it held more than 1000 diagnostics). Every
// diagnostic has a Code; CATALOGUES.md lists them.
struct ZORRscDiagnostic {
  ZORRscDiagnostic() = default;
  ZORRscDiagnostic(ZORString file, int line, int column, ZORRscSeverity severity, ZORString message,
                   ZORString code = ZORString())
      : File(std::move(file)),
        Line(line),
        Column(column),
        Severity(severity),
        Message(std::move(message)),
        Code(std::move(code)) {}

  ZORString File;
  int Line = 0;
  int Column = 0;
  ZORRscSeverity Severity = ZORRscSeverity::Error;
  ZORString Message;
  // A short, stable name of the kind of finding (such as "utf8-invalid"), for
  // scripts that must not match the English message.
  ZORString Code;
};

// A definition that an earlier file shadows: Key at LosingFile:LosingLine is
// not used, because WinningFile:WinningLine (an earlier folder) defines it.
struct ZORRscOverride {
  ZORString Key;
  ZORString LosingFile;
  int LosingLine = 0;
  ZORString WinningFile;
  int WinningLine = 0;
};

// Receives the entries of a loaded catalogue, one at a time (VisitEntries).
class ZOR_FOUNDATION_API ZORRscEntryVisitor {
 public:
  virtual ~ZORRscEntryVisitor();
  // key and text are valid only during the call.
  virtual void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) = 0;
  // True for a visitor that, given a key again, keeps what it was given
  // first and drops the rest (a map from key to text, for one). ReadEntries
  // then hands it every definition, in folder then file order, and keeps no
  // set of the keys seen: for a visitor that keeps one anyway, that set is
  // a second table of every key. The default, false, has ReadEntries hand on
  // first definitions only. Asked once per ReadEntries call, before the
  // first entry. VisitEntries and TakeEntries do not ask.
  virtual bool KeepsFirstDefinitions() const noexcept;
  // For a visitor whose KeepsFirstDefinitions() is true, ReadEntries tells,
  // once per large file (after its first 8,192 entries and its first 1 MiB),
  // about how many more entries that file likely holds (and a sixteenth
  // more), so that the visitor can make room for them at once instead of
  // growing step by step. A hint only: the count may be off either way. The
  // default does nothing.
  virtual void ExpectEntries(std::size_t more) noexcept;
  // For a visitor whose KeepsFirstDefinitions() is true, ReadEntries tells
  // the key of each entry a few entries before it hands the entry on (in
  // the same order), so that the visitor can ask for what it will read for
  // that key (its home slot in a large table, say) while other entries are
  // filed. A hint only: the entry may not follow (a load that stops). key is
  // valid only during the call. The default does nothing.
  virtual void Upcoming(const char* key, std::size_t keySize) noexcept;
  // True for a visitor that is to be told where each entry it is handed
  // stands (a listing that shows file and line without a whole-file load).
  // ReadEntries then calls Place before every Entry, for that entry. Asked
  // once per ReadEntries call, before the first entry. VisitEntries and
  // TakeEntries do not ask: their origins are GetKeyOrigin's. The default,
  // false, has no Place call made.
  virtual bool WantsPlaces() const noexcept;
  // For a visitor whose WantsPlaces() is true: the entry handed on next
  // (by the next Entry call) stands in file at line. file is the 0-based
  // position of the file in GetFilesRead() once the read is done (files come
  // one after the other, so a file's entries share one position and a new
  // position means a new file), label the path opened, as GetFilesRead
  // names it, and line the line that GetKeyOrigin gives for a definition
  // there (diagnostics count lines the same way). label is valid only during
  // the call. May throw, as Entry may: the exception goes through the read.
  // The default does nothing.
  virtual void Place(std::size_t file, const char* label, std::size_t labelSize, int line);
};

class ZOR_FOUNDATION_API ZORRscCatalog {
 public:
  // The largest catalogue file read: 256 MiB, far beyond any installation's
  // catalogue, and small enough that a file of that size and what is built
  // from it fit the 2 GiB address space of a 32-bit host process. A larger
  // file is left out with a diagnostic.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} * 1024 * 1024;

  ZORRscCatalog() noexcept;
  ~ZORRscCatalog();
  ZORRscCatalog(const ZORRscCatalog&) = delete;
  ZORRscCatalog& operator=(const ZORRscCatalog&) = delete;

  // Returns 1 when at least one folder held a readable name.rsc (even an empty
  // or partly malformed one), 0 otherwise. Replaces what the reader held.
  // A name that is not a plain file name (empty, or holding "/", "\" or ":")
  // is refused: 0, with a diagnostic.
  int LoadRscCatalog(const ZORString& name, const ZORString& pathList);

  // Reads the file fileName (such as "PLMUserType.msg") from every folder of
  // folders, in order, with the rules of LoadRscCatalog; an empty folder text
  // is skipped. Returns 1 when at least one file was read, 0 otherwise.
  // Replaces what the reader held.
  int LoadFromFolders(const ZORString& fileName, const ZORListValZORString& folders);

  // Reads one catalogue file from memory, as if the file fileLabel held those
  // bytes (fileLabel names it in origins and diagnostics). Replaces what the
  // reader held. Returns 1; 0 when bytes is null with a non-zero size or memory
  // runs out.
  int LoadFromBuffer(const char* bytes, std::size_t size, const ZORString& fileLabel);

  // Empties keys, then appends every key once, in order of first appearance.
  // Returns the number of keys.
  int GetCatalogKeys(ZORListValZORString& keys) const;

  // Hands every entry to visitor, in the order of GetCatalogKeys, with the
  // text that GetCatalogRsc gives: the same answers without a key list and
  // without a lookup per key. Returns the number of entries handed on.
  int VisitEntries(ZORRscEntryVisitor& visitor) const;

  // VisitEntries for a caller that reads a catalogue once and drops it: the
  // memory that held the entries goes back as they are handed on, so that
  // what the caller builds from them does not add to it. Afterwards the
  // reader holds no entry (as after a load that found nothing), only its
  // diagnostics, files read and overrides; also when the visitor throws.
  int TakeEntries(ZORRscEntryVisitor& visitor);

  // Finds name.rsc in the folders of pathList with the rules of
  // LoadRscCatalog and hands every entry to visitor, in the order of
  // GetCatalogKeys (first definition of a key wins: folder order, then file
  // order), while the files are read: each file is parsed as it is read,
  // through a window of 64 KiB (more only while a
  // single entry, comment or line is longer), and no file, entry or text is
  // held but the last eight entries read, queued (see below); only one copy
  // of each distinct key.
  // Allocations are bounded whatever the size of the files: the largest is
  // the greater of 64 KiB and twice the longest entry, comment or line (the
  // window; a key longer than 16 KiB gets a block of its own). The copies of the keys
  // lie in blocks of 64 KiB and the table that finds them keeps its slots in
  // pieces of 64 KiB (ZORHashTable.h); beside them only lists of those
  // blocks, a pointer per 64 KiB, and the diagnostics. So a catalogue of
  // kMaxFileBytes reads where the largest free block of the address space is
  // far smaller than the file. What the visitor builds is its own. The
  // entries and diagnostics are
  // those of LoadRscCatalog then TakeEntries. Afterwards the reader holds no
  // entry and no override, only its diagnostics and files read.
  // For a visitor whose KeepsFirstDefinitions() is true, the read differs:
  // every definition goes to the visitor, in folder then file order (so a
  // key's first definition comes before its others, which the visitor
  // drops), no set of the keys is kept, and the diagnostics leave out
  // duplicate keys ("duplicate-key"); the other diagnostics and the files
  // read are the same. Then beside the window the reader allocates only the
  // diagnostics, the list of files read and a queue of the last eight
  // entries read (copies of at most 1 KiB each; a longer entry is not
  // queued): an entry is handed on up to eight entries after it was read,
  // so that the visitor can be told of it ahead (Upcoming), still in order
  // and before the read returns.
  // For a visitor whose WantsPlaces() is true, each Entry follows a Place
  // call that gives the file and line of that definition: the first
  // definition's place is the origin that LoadRscCatalog then GetKeyOrigin
  // give, without the file being held.
  // When LoadOutcome is not Read afterwards (TryLater: a file could not be
  // read for now, or changed while it was read; OutOfMemory), the load did
  // not complete and the caller drops what the visitor was handed.
  // The visitor may throw (for example std::bad_alloc when what it builds
  // runs out of memory): the exception goes through to the caller and the
  // reader is left empty. Returns what LoadRscCatalog returns.
  int ReadEntries(const ZORString& name, const ZORString& pathList, ZORRscEntryVisitor& visitor);

  // ReadEntries for a file name and a list of folders (LoadFromFolders).
  int ReadEntriesFromFolders(const ZORString& fileName, const ZORListValZORString& folders,
                             ZORRscEntryVisitor& visitor);

  // How the last load ended (any Load* or ReadEntries* call).
  ZORRscLoadOutcome LoadOutcome() const noexcept;

  // True when the last load ended because memory ran out (its result was 0):
  // a caller can tell that from a catalogue that no folder holds, and try
  // again later.
  bool LoadRanOutOfMemory() const noexcept;

  // When key exists: sets text to its text and returns a positive value.
  // Otherwise returns 0 and leaves text untouched. options and optionCount are
  // reserved (null and 0).
  int GetCatalogRsc(const ZORString& key, ZORString& text, const void* options = nullptr,
                    int optionCount = 0) const;

  // When key exists: points bytes and size at its text, which this reader
  // holds until it next loads or goes, and returns a positive value. Otherwise
  // returns 0 and leaves both untouched. For callers that convert the text at
  // once (the message catalogue), so that no copy of it is made on the way.
  int GetCatalogText(const ZORString& key, const char*& bytes, std::size_t& size) const noexcept;

  // Does nothing, and is safe to call from any thread, for any name. Readers
  // own their content: destroying or reloading a reader is what releases it,
  // and the process keeps no catalogue, cache or count on their behalf that
  // this could drop. It exists because callers release a catalogue by name.
  static void UnloadRscCatalog(const ZORString& name);

  // What the last load found: problems in the files, in file then position order.
  const std::vector<ZORRscDiagnostic>& GetDiagnostics() const;

  // The files that the last load read, in the order read (the file of the
  // earliest folder first), as the paths that were opened.
  const ZORListValZORString& GetFilesRead() const;

  // When key exists: sets file and line to where its winning definition stands
  // and returns 1. Otherwise returns 0 and leaves both untouched.
  int GetKeyOrigin(const ZORString& key, ZORString& file, int& line) const;

  // Every definition that a file of an earlier folder shadowed, in the order read.
  const std::vector<ZORRscOverride>& GetOverrides() const;

 private:
  struct Content;
  Content* content_;
  ZORRscLoadOutcome outcome_ = ZORRscLoadOutcome::NothingFound;
};

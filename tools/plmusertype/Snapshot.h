// The resolved view of an installation: what the library answers for it,
// gathered once so that two installations (or one installation at two times)
// can be compared.
//
// A snapshot holds the search roots and where each came from; every user type
// in force (the entry that the library's lookup reaches first, in index order)
// with its catalogue key, index key, attributes and place; every late type
// with its user type and place; and, for the untranslated messages and every
// language folder that some root holds, the messages of that language's own
// folders, merged over the roots as the reader merges them, with their places.
// A user of language L gets a user type's alias from the first language of
// L's "searched" chain whose messages hold the name, else from the
// untranslated messages, else the name itself (ResolveAlias).
//
// The catalogues are read with the library's own classes (its dictionary and
// the foundation's reader and message search plan) for the roots given, never
// from the process's environment, so that one process can gather two
// installations. The JSON form is written section by section (a section's
// entries can be dropped once written) and read back without building the
// whole document. Places refer to a table of files, so that a path is held
// once however many entries it holds.
//
// Plain values; the functions run on one thread (the message search reads the
// process environment for nothing but the roots given). std::bad_alloc is
// thrown when memory runs out.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ToolEnvironment.h"

namespace plmusertype {

struct SnapshotPlace {
  std::uint32_t File = 0;  // index into Snapshot::Files; 0: no place
  int Line = 0;
};

struct SnapshotFile {
  std::string Path;  // as the reader opened it
  std::string Root;  // the root whose folder holds it; empty when none does
};

// The texts of an item are views: into the snapshot's arena for the items
// that it keeps (Gather*, ReadSnapshot), into the reader's strings for the
// length of one call for the items that a Visit* function hands over. A
// large snapshot is held as its bytes and a few words per item, not as a
// string object per text.
using SnapshotText = std::string_view;

struct SnapshotUserType {
  SnapshotText UserType;
  SnapshotText Key;
  SnapshotText IndexKey;
  SnapshotText Attributes;  // name, value, in the library's order: as AppendAttribute gives them
  SnapshotPlace Place;
};

// A user type's attributes are held as one text, each name and value as its
// size (4 bytes) and its bytes: a few bytes per attribute rather than a list
// and its strings. Two lists are equal exactly when their texts are.
using SnapshotAttributes = std::vector<std::pair<SnapshotText, SnapshotText>>;
void AppendAttribute(std::string& attributes, std::string_view name, std::string_view value);
// Views into attributes.
SnapshotAttributes AttributeList(SnapshotText attributes);

struct SnapshotLateType {
  SnapshotText LateType;
  SnapshotText UserType;
  SnapshotPlace Place;
};

// The most numerous item: its key and text stand side by side, so that it
// holds one pointer and two sizes.
class SnapshotMessage {
 public:
  SnapshotMessage() = default;
  // keyAndText: the key's bytes, then the text's.
  SnapshotMessage(const char* keyAndText, std::size_t keySize, std::size_t textSize, const SnapshotPlace& place)
      : Place(place),
        bytes_(keyAndText),
        keySize_(static_cast<std::uint32_t>(keySize)),
        textSize_(static_cast<std::uint32_t>(textSize)) {}
  SnapshotText Key() const { return SnapshotText(bytes_, keySize_); }
  SnapshotText Text() const { return SnapshotText(bytes_ + keySize_, textSize_); }

  SnapshotPlace Place;

 private:
  const char* bytes_ = "";
  std::uint32_t keySize_ = 0;
  std::uint32_t textSize_ = 0;
};

// Bytes that stay where they are written until the arena goes: the texts of
// a snapshot, in blocks, so that a view taken stays valid as more are kept.
class TextArena {
 public:
  SnapshotText Keep(std::string_view text) { return Keep(text, std::string_view()); }
  // first's bytes, then second's, in one view.
  SnapshotText Keep(std::string_view first, std::string_view second);
  SnapshotMessage KeepMessage(std::string_view key, std::string_view text, const SnapshotPlace& place) {
    return SnapshotMessage(Keep(key, text).data(), key.size(), text.size(), place);
  }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;  // in the last block
  std::size_t size_ = 0;  // of the last block
};

struct SnapshotLanguage {
  std::string Language;               // empty: the untranslated messages
  std::vector<std::string> Searched;  // the languages a user of it gets messages from, most specific first
  std::vector<SnapshotMessage> Messages;
  // The messages' texts: a language's messages go with it.
  std::unique_ptr<TextArena> Texts = std::make_unique<TextArena>();
};

class Snapshot {
 public:
  Snapshot();

  std::vector<SearchRoot> Roots;
  std::vector<SnapshotUserType> UserTypes;  // index order
  std::vector<SnapshotLateType> LateTypes;  // catalogue order
  std::vector<SnapshotLanguage> Languages;  // the untranslated messages first, then by name

  // The texts of the user types and of the late types, each section's own
  // so that it can be dropped with its items. On the heap: a moved snapshot's
  // views stay valid.
  std::unique_ptr<TextArena> UserTypeTexts = std::make_unique<TextArena>();
  std::unique_ptr<TextArena> LateTypeTexts = std::make_unique<TextArena>();
  void DropUserTypes();
  void DropLateTypes();

  // Files[0] is the empty place.
  const std::vector<SnapshotFile>& Files() const { return files_; }
  std::uint32_t FileIndex(const std::string& path, const std::string& root);

 private:
  std::vector<SnapshotFile> files_;
  std::unordered_map<std::string, std::uint32_t> byPath_;
};

// Where a user of a language gets a user type's alias from.
struct AliasAnswer {
  enum class From { Language, Untranslated, NameItself } Source = From::NameItself;
  std::string Language;  // for From::Language
  SnapshotText Text;     // the name itself for From::NameItself
  SnapshotPlace Place;
  int Rank = 0;  // 0 for the most specific language; larger is a further fallback
};

// The messages of one snapshot by language and key, for aliases.
class MessageIndex {
 public:
  explicit MessageIndex(const Snapshot& snapshot);
  const SnapshotMessage* Find(const std::string& language, std::string_view key) const;
  // userType's view must outlive the answer (Text may be it).
  AliasAnswer ResolveAlias(const SnapshotLanguage& language, std::string_view userType) const;
  const SnapshotLanguage* Language(const std::string& name) const;

 private:
  std::unordered_map<std::string, const SnapshotLanguage*> languages_;
  // Per language, its messages sorted by key (for a binary search): a pointer
  // per message, where a hash table would cost several times the messages.
  std::unordered_map<std::string, std::vector<const SnapshotMessage*>> messages_;
};

// Gathering, one section at a time (roots as the library takes them, in order).
// The Visit functions hand each item to each as it is read (each may take it
// over) and keep nothing but the places' files in snapshot; the Gather
// functions keep the items in snapshot.
void VisitUserTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot,
                    const std::function<void(SnapshotUserType&)>& each);
void VisitLateTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot,
                    const std::function<void(SnapshotLateType&)>& each);
void GatherUserTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot);
void GatherLateTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot);
// The languages of the roots: the untranslated messages, then every language
// folder that a root holds and a language setting can select, by name.
std::vector<std::string> SnapshotLanguages(const std::vector<SearchRoot>& roots);
// language receives the name and chain, each every message.
void VisitLanguage(const std::vector<SearchRoot>& roots, const std::string& name, Snapshot& snapshot,
                   SnapshotLanguage& language, const std::function<void(SnapshotMessage&)>& each);
void GatherLanguage(const std::vector<SearchRoot>& roots, const std::string& language, Snapshot& snapshot);
// Every section.
void GatherSnapshot(const std::vector<SearchRoot>& roots, Snapshot& snapshot);

// The JSON form (JSON.md, "snapshot"): the head and roots, then each section
// as Write* gives it, then the end. Every entry stands on one line.
void WriteSnapshotHead(const Snapshot& snapshot, std::ostream& out);
void WriteUserTypes(const Snapshot& snapshot, std::ostream& out);
void WriteLateTypes(const Snapshot& snapshot, std::ostream& out);
// first: whether this is the first language written.
void WriteLanguage(const Snapshot& snapshot, const SnapshotLanguage& language, bool first, std::ostream& out);
void WriteSnapshotEnd(bool anyLanguage, std::ostream& out);
// The whole document of roots, written while it is gathered: one catalogue
// is held at a time, and none of its items beyond the one being written.
void StreamSnapshot(const std::vector<SearchRoot>& roots, std::ostream& out);

// Reads a snapshot document. False, with error set to one line, when the text
// is not a format-1 snapshot.
bool ReadSnapshot(std::istream& in, Snapshot& snapshot, std::string& error);

}  // namespace plmusertype

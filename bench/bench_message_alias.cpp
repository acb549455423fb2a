// An alias through the message catalogue per call
// (ZORPLMUserTypeDictionary::GetMessageAlias, the message lookup of GetAlias),
// against glibc's dgettext on the same messages compiled to a .mo file with
// msgfmt. Both sides are set up at start in one temporary tree and read French
// translations (LANGUAGE=fr; see Data() for the locale). The foundation reads
// its files once per process, on the first lookup, which is made before timing
// starts. Keys come in the same shuffled order on both
// sides; misses are type names that no message has.
//
// Names: alias/<side>/<hit|miss>, side one of library, dgettext.
#include <benchmark/benchmark.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ZORBenchCatalogue.h"
#include "ZORBenchInstallation.h"
#include "ZORBenchLookups.h"
#include "ZORPLMUserTypeDictionary.h"

namespace {

constexpr std::size_t kMessages = 1000;
const char* const kDomain = "zorbench";

struct AliasData {
  zorbench::Installation installation;
  ZORPLMUserTypeDictionary dictionary;
  std::vector<zorbench::Entry> hits;
  std::vector<ZORString> hitKeys, missKeys;
  // Why a side cannot run; empty when it can.
  std::string libraryProblem, gettextProblem;
};

AliasData& Data() {
  static const std::unique_ptr<AliasData> data = [] {
    auto owned = std::make_unique<AliasData>();
    AliasData& d = *owned;
    d.hits = zorbench::MakeMessageEntries(kMessages);
    d.installation.Write("resources/msgcatalog/fr/PLMUserType.msg", zorbench::WriteRsc(d.hits));
    const std::string po = d.installation.WriteScratch("po/zorbench.po", zorbench::WritePo(d.hits));
    const std::string locale = d.installation.Scratch("locale/fr/LC_MESSAGES");
    const std::string command = std::string(ZOR_MSGFMT) + " -o " + locale + "/" + kDomain + ".mo " + po;
    if (std::system(command.c_str()) != 0) d.gettextProblem += "msgfmt failed: " + command;

    // LANGUAGE=fr chooses the language on both sides. gettext also needs a
    // process locale other than "C" that setlocale accepts: C.UTF-8 is the one
    // every glibc has, and it is set directly. The foundation reads the locale
    // from the environment and, like gettext, ignores LANGUAGE when the locale
    // is C; there the locale is fr_FR.UTF-8, as a French user's would be.
    zortest::SetEnv("LANGUAGE", std::string("fr"));
    zortest::SetEnv("LC_ALL", std::string("fr_FR.UTF-8"));
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) d.gettextProblem = "no C.UTF-8 locale";
    bindtextdomain(kDomain, d.installation.Scratch("locale").c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    d.installation.Use();

    std::shuffle(d.hits.begin(), d.hits.end(), std::mt19937(3));
    for (const auto& e : d.hits) {
      d.hitKeys.emplace_back(e.key.c_str());
      d.missKeys.emplace_back(("Unknown" + e.key).c_str());
    }
    // Both sides must translate before any of them is timed.
    ZORUnicodeString alias;
    d.dictionary.GetMessageAlias(d.hitKeys.front(), alias);
    if (alias.ConvertToChar() != d.hits.front().text.c_str()) {
      d.libraryProblem = "the message catalogue gave \"" + std::string(alias.ConvertToChar().c_str()) + "\"";
    }
    const char* translated = dgettext(kDomain, d.hits.front().key.c_str());
    if (d.gettextProblem.empty() && d.hits.front().text != translated) {
      d.gettextProblem = "dgettext gave \"" + std::string(translated) + "\"";
    }
    return owned;
  }();
  return *data;
}

void Library(benchmark::State& state, bool hit) {
  AliasData& data = Data();
  if (!data.libraryProblem.empty()) {
    state.SkipWithError(data.libraryProblem.c_str());
    return;
  }
  zorbench::RunLookups(state, hit ? data.hitKeys : data.missKeys, hit, [&data](const ZORString& key) {
    ZORUnicodeString alias;
    const bool found = data.dictionary.GetMessageAlias(key, alias) == S_OK;
    benchmark::DoNotOptimize(alias);
    return found;
  });
}

void Gettext(benchmark::State& state, bool hit) {
  AliasData& data = Data();
  if (!data.gettextProblem.empty()) {
    state.SkipWithError(data.gettextProblem.c_str());
    return;
  }
  zorbench::RunLookups(state, hit ? data.hitKeys : data.missKeys, hit, [](const ZORString& key) {
    const char* text = dgettext(kDomain, key.c_str());
    benchmark::DoNotOptimize(text);
    return text != key.c_str();  // gettext hands back the key itself when it has no message
  });
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const bool hit : {true, false}) {
    const std::string kind = hit ? "/hit" : "/miss";
    benchmark::RegisterBenchmark(("alias/library" + kind).c_str(), Library, hit);
    benchmark::RegisterBenchmark(("alias/dgettext" + kind).c_str(), Gettext, hit);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

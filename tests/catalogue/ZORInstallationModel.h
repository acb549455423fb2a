// A plain model of how an installation's user type catalogue answers, for
// the differential checks (the installation test and fuzz target): the merge,
// key and registration rules read step by step as they are written, with
// plain string operations and no shortcut, so that a fast path of the load
// cannot agree with itself by mistake.
//
// Header only; the standard library only; no state.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zormodel {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Files merged in folder order, keeping the order of first appearance
// (folder order, then file order), in which the reader hands entries on: the
// first definition of a key wins.
struct OrderedMerge {
  Entries entries;
  std::set<std::string> seen;
  void Add(const Entries& file) {
    for (const auto& entry : file) {
      if (seen.insert(entry.first).second) entries.push_back(entry);
    }
  }
};

// What a key's head and tail give.
struct ModelKey {
  std::string name, suffix;
  std::vector<std::string> items;
};

inline std::vector<std::size_t> Dots(const std::string& text) {
  std::vector<std::size_t> dots;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') dots.push_back(i);
  }
  return dots;
}

inline ModelKey ReadModelKey(const std::string& key) {
  ModelKey parts;
  const std::size_t p = key.find('.');
  if (p == std::string::npos) return parts;
  const std::string head = key.substr(0, p);
  const std::string tail = key.substr(p + 1);
  // Head: the positions where "__" begins, overlapping ones included.
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < head.size(); ++i) count += head.compare(i, 2, "__") == 0 ? 1 : 0;
  const std::size_t first = head.find("__");
  if (count == 1) {
    parts.name = head.substr(0, first);
    parts.suffix = head.substr(first + 2);
  } else if (count == 2) {
    const std::size_t second = head.find("__", first + 2);
    if (second != std::string::npos) {
      parts.name = head.substr(first + 2, second - first - 2);
      parts.suffix = head.substr(second + 2);
    }
  }
  // Tail: "Type" removed left to right, the discarded part cut where it
  // stands, then the segments paired.
  if (tail.find('.') == std::string::npos) return parts;
  std::string w;
  std::size_t from = 0;
  for (std::size_t at = tail.find("Type"); at != std::string::npos; at = tail.find("Type", from)) {
    w += tail.substr(from, at - from);
    from = at + 4;
  }
  w += tail.substr(from);
  const std::vector<std::size_t> dots = Dots(w);
  const std::size_t r = dots.size();
  const std::size_t dStart = r == 1 ? 0 : dots[r - 2];
  const std::size_t dEnd = r == 1 ? dots[0] : dots[r - 1];
  const std::string w2 = w.substr(0, dStart) + w.substr(dEnd);
  const std::vector<std::size_t> q = Dots(w2);
  std::size_t start = 0;
  for (std::size_t j = 1; 2 * j <= q.size(); ++j) {
    parts.items.push_back(w2.substr(start, q[2 * j - 1] - start));
    start = q[2 * j - 1] + 1;
  }
  return parts;
}

// The names and values that the knowledge instance lookup hands out.
using KbeAnswer = std::pair<std::vector<std::string>, std::vector<std::string>>;

// The merge and key rules over the winning entries, under group "Default":
// for each user type, the attribute names and values of its first record in
// index order (index keys in order of their first entry, records of a key in
// entry order), each item split at its first ".".
inline std::map<std::string, KbeAnswer> ModelKbeAnswers(const OrderedMerge& merged) {
  std::vector<std::string> indexKeys;
  std::map<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>> lists;
  for (const auto& [key, text] : merged.entries) {
    const ModelKey parts = ReadModelKey(key);
    const std::string marker = key.find("AdditionnalPropagation") != std::string::npos ? "AdditionnalPropagation" : "";
    const std::string indexKey = marker + "Default_" + parts.name + "." + parts.suffix;
    if (lists.find(indexKey) == lists.end()) indexKeys.push_back(indexKey);
    lists[indexKey].emplace_back(text, parts.items);
  }
  std::map<std::string, KbeAnswer> answers;
  for (const std::string& indexKey : indexKeys) {
    for (const auto& [userType, items] : lists[indexKey]) {
      if (answers.count(userType) != 0) continue;
      auto& answer = answers[userType];
      for (const std::string& item : items) {
        const std::size_t dot = item.find('.');
        if (dot == std::string::npos) continue;
        answer.first.push_back(item.substr(0, dot));
        answer.second.push_back(item.substr(dot + 1));
      }
    }
  }
  return answers;
}

}  // namespace zormodel

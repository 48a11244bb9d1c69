#include "core/xmp_sidecar.h"

#include <expat.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "core/review_texts.h"
#include "platform/replace_file.h"

namespace lum {

namespace {

constexpr char kSeparator = '\x01';
constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kXmp = "http://ns.adobe.com/xap/1.0/";

// An element or attribute name as the parser reports it with namespaces: URI, local name and prefix (kept:
// the parser's text lasts only for its call).
struct Name {
  std::string uri;
  std::string local;
  std::string prefix;

  bool Is(std::string_view inUri, std::string_view name) const { return uri == inUri && local == name; }
  std::string Qualified() const { return prefix.empty() ? local : prefix + ":" + local; }
};

Name Split(const XML_Char* text) {
  std::string_view parts[3];
  int count = 0;
  std::string_view rest(text);
  while (count < 3) {
    const std::size_t end = rest.find(kSeparator);
    parts[count++] = rest.substr(0, end);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (count == 1) return {{}, std::string(parts[0]), {}};
  return {std::string(parts[0]), std::string(parts[1]), count == 3 ? std::string(parts[2]) : std::string()};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where an attribute's value lies in a start tag, between its quotes.
struct ValueSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The attributes of a start tag as written; the parser has checked that it is well formed. `end` is set to
// the offset just after the last attribute (or the element's name).
std::vector<std::pair<std::string_view, ValueSpan>> AttributesOf(std::string_view tag, std::size_t& end) {
  std::vector<std::pair<std::string_view, ValueSpan>> attributes;
  std::size_t at = 1;
  while (at < tag.size() && !IsSpace(tag[at]) && tag[at] != '/' && tag[at] != '>') ++at;
  end = at;
  for (;;) {
    while (at < tag.size() && IsSpace(tag[at])) ++at;
    if (at >= tag.size() || tag[at] == '/' || tag[at] == '>') return attributes;
    const std::size_t nameStart = at;
    while (at < tag.size() && !IsSpace(tag[at]) && tag[at] != '=') ++at;
    const std::string_view name = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && (IsSpace(tag[at]) || tag[at] == '=')) ++at;
    if (at >= tag.size()) return attributes;
    const char quote = tag[at++];
    const std::size_t close = tag.find(quote, at);
    if (close == std::string_view::npos) return attributes;
    attributes.push_back({name, {at, close}});
    at = close + 1;
    end = at;
  }
}

// A change of the text: [start, end) becomes `text`.
struct Edit {
  std::size_t start;
  std::size_t end;
  std::string text;
};

// What the parser found in a sidecar.
struct Scan {
  std::string_view text;
  bool refused = false;  // a document type: not what an XMP file holds
  std::vector<std::pair<std::string, std::string>> scope;  // prefixes bound now, innermost last
  std::vector<Name> open;                                   // the elements open now, outermost first
  // The ratings of the top-level descriptions: where each value stands, and the value.
  std::vector<std::pair<ValueSpan, std::string>> ratings;
  bool badRating = false;  // an element xmp:Rating with more than text in it
  // An element xmp:Rating being read: where its content starts, and its text so far.
  std::optional<std::size_t> ratingContent;
  std::string ratingText;
  bool ratingHasChild = false;
  // The first top-level description: where a new attribute goes, and the prefixes in scope there.
  std::optional<std::size_t> descriptionEnd;
  std::vector<std::pair<std::string, std::string>> descriptionScope;
  // rdf:RDF, the root or the root's child: its depth, its prefix and the offset after its start tag (where
  // a new description goes; none for an empty element).
  std::optional<std::size_t> rdfDepth;
  std::optional<std::size_t> rdfContent;
  std::string rdfPrefix;
  XML_Parser parser = nullptr;

  std::string_view CurrentTag() const {
    const auto index = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser));
    const auto count = static_cast<std::size_t>(XML_GetCurrentByteCount(parser));
    if (index > text.size() || count > text.size() - index) return {};
    return text.substr(index, count);
  }
  std::size_t CurrentIndex() const { return static_cast<std::size_t>(XML_GetCurrentByteIndex(parser)); }
  // The element open last is a description of rdf:RDF itself, or (`child`) a child of one.
  bool InTopDescription(bool child = false) const {
    const std::size_t depth = child ? 3 : 2;
    return rdfDepth && open.size() == *rdfDepth + depth && open[*rdfDepth].Is(kRdf, "RDF") &&
           open[*rdfDepth + 1].Is(kRdf, "Description");
  }
};

void OnStart(void* data, const XML_Char* element, const XML_Char** attributes) {
  auto& scan = *static_cast<Scan*>(data);
  const Name name = Split(element);
  if (scan.ratingContent) scan.ratingHasChild = true;
  scan.open.push_back(name);
  const std::string_view tag = scan.CurrentTag();
  const std::size_t tagStart = scan.CurrentIndex();
  if (name.Is(kRdf, "RDF") && scan.open.size() <= 2 && !scan.rdfDepth) {
    scan.rdfDepth = scan.open.size() - 1;
    scan.rdfPrefix = name.prefix;
    // An empty element <rdf:RDF/> has no inside to add a description to.
    if (tag.size() >= 2 && tag[tag.size() - 2] != '/') scan.rdfContent = tagStart + tag.size();
  }
  if (scan.InTopDescription()) {
    std::size_t end = 0;
    const auto written = AttributesOf(tag, end);
    if (!scan.descriptionEnd) {
      scan.descriptionEnd = tagStart + end;
      scan.descriptionScope = scan.scope;
    }
    for (int i = 0; attributes[i] != nullptr; i += 2) {
      const Name attribute = Split(attributes[i]);
      if (!attribute.Is(kXmp, "Rating")) continue;
      const std::string qualified = attribute.Qualified();
      for (const auto& [writtenName, span] : written) {
        if (writtenName == qualified) {
          scan.ratings.push_back({{tagStart + span.start, tagStart + span.end}, attributes[i + 1]});
        }
      }
    }
  }
  if (name.Is(kXmp, "Rating") && scan.InTopDescription(true)) {
    if (tag.size() >= 2 && tag[tag.size() - 2] == '/') {
      scan.badRating = true;  // <xmp:Rating/>: no text to replace
    } else {
      scan.ratingContent = tagStart + tag.size();
      scan.ratingText.clear();
      scan.ratingHasChild = false;
    }
  }
}

void OnEnd(void* data, const XML_Char* /*element*/) {
  auto& scan = *static_cast<Scan*>(data);
  if (scan.ratingContent && scan.InTopDescription(true)) {
    if (scan.ratingHasChild) {
      scan.badRating = true;
    } else {
      scan.ratings.push_back({{*scan.ratingContent, scan.CurrentIndex()}, scan.ratingText});
    }
    scan.ratingContent.reset();
  }
  scan.open.pop_back();
}

void OnText(void* data, const XML_Char* text, int length) {
  auto& scan = *static_cast<Scan*>(data);
  if (scan.ratingContent && scan.InTopDescription(true)) scan.ratingText.append(text, static_cast<std::size_t>(length));
}

void OnNamespaceStart(void* data, const XML_Char* prefix, const XML_Char* uri) {
  static_cast<Scan*>(data)->scope.emplace_back(prefix != nullptr ? prefix : "", uri != nullptr ? uri : "");
}

void OnNamespaceEnd(void* data, const XML_Char* prefix) {
  auto& scope = static_cast<Scan*>(data)->scope;
  const std::string_view name = prefix != nullptr ? prefix : "";
  for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
    if (it->first == name) {
      scope.erase(std::next(it).base());
      return;
    }
  }
}

void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& scan = *static_cast<Scan*>(data);
  scan.refused = true;
  XML_StopParser(scan.parser, XML_FALSE);
}

// The sidecar parsed; nothing when it is no well-formed XML without a document type.
std::optional<Scan> Parse(std::string_view text) {
  if (text.size() > kMaxSidecarBytes) return std::nullopt;
  XML_Parser parser = XML_ParserCreateNS("UTF-8", kSeparator);
  if (parser == nullptr) return std::nullopt;
  Scan scan;
  scan.text = text;
  scan.parser = parser;
  XML_SetReturnNSTriplet(parser, 1);
  XML_SetUserData(parser, &scan);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetNamespaceDeclHandler(parser, OnNamespaceStart, OnNamespaceEnd);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  scan.parser = nullptr;
  if (!parsed || scan.refused) return std::nullopt;
  return scan;
}

// The rating a value gives: an integer from -1 to 5, perhaps written as a real ("3.0").
std::optional<int> RatingValue(std::string_view value) {
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsSpace(value.back())) value.remove_suffix(1);
  const std::size_t point = value.find('.');
  if (point != std::string_view::npos) {
    if (value.substr(point + 1).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    value = value.substr(0, point);
  }
  if (value == "-1") return -1;
  if (value.size() != 1 || value[0] < '0' || value[0] > '0' + kMaxRating) return std::nullopt;
  return value[0] - '0';
}

// The prefix bound to `uri` in `scope`, innermost first, unless a later binding hides it.
std::optional<std::string> PrefixOf(const std::vector<std::pair<std::string, std::string>>& scope,
                                    std::string_view uri) {
  for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
    if (it->second != uri || it->first.empty()) continue;
    const std::string& prefix = it->first;
    const bool hidden = std::any_of(scope.rbegin(), it, [&](const auto& binding) { return binding.first == prefix; });
    if (!hidden) return prefix;
  }
  return std::nullopt;
}

bool Bound(const std::vector<std::pair<std::string, std::string>>& scope, const std::string& prefix) {
  return std::any_of(scope.begin(), scope.end(), [&](const auto& binding) { return binding.first == prefix; });
}

std::string ApplyEdits(std::string_view text, std::vector<Edit> edits) {
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start > b.start; });
  std::string result(text);
  for (const Edit& edit : edits) result.replace(edit.start, edit.end - edit.start, edit.text);
  return result;
}

std::optional<std::string> ReadSidecar(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(kMaxSidecarBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(file.gcount()));
  return text;
}

}  // namespace

std::optional<int> RatingIn(std::string_view xmp) {
  const std::optional<Scan> scan = Parse(xmp);
  if (!scan || scan->ratings.empty()) return std::nullopt;
  return RatingValue(scan->ratings.front().second);
}

std::optional<std::string> WithRating(std::string_view xmp, int rating, std::string* why) {
  const auto refuse = [why](text::Text reason) -> std::optional<std::string> {
    if (why != nullptr) *why = Tr(reason);
    return std::nullopt;
  };
  const std::optional<Scan> scan = Parse(xmp);
  if (!scan || scan->badRating) return refuse(text::kSidecarNotXmp);
  const std::string value = std::to_string(rating);
  std::vector<Edit> edits;
  for (const auto& [span, old] : scan->ratings) edits.push_back({span.start, span.end, value});
  if (!edits.empty()) return ApplyEdits(xmp, std::move(edits));

  if (scan->descriptionEnd) {
    std::string attribute;
    std::optional<std::string> prefix = PrefixOf(scan->descriptionScope, kXmp);
    if (!prefix) {
      // Declared here, under a prefix nothing in scope uses.
      std::string free = "xmp";
      for (int number = 1; Bound(scan->descriptionScope, free); ++number) free = "xmp" + std::to_string(number);
      prefix = free;
      attribute += " xmlns:" + free + "=\"" + std::string(kXmp) + "\"";
    }
    attribute += " " + *prefix + ":Rating=\"" + value + "\"";
    return ApplyEdits(xmp, {{*scan->descriptionEnd, *scan->descriptionEnd, attribute}});
  }
  if (scan->rdfContent && !scan->rdfPrefix.empty()) {
    const std::string& rdf = scan->rdfPrefix;
    std::string description = "\n  <" + rdf + ":Description " + rdf + ":about=\"\" xmlns:xmp=\"" + std::string(kXmp) +
                              "\" xmp:Rating=\"" + value + "\"/>";
    return ApplyEdits(xmp, {{*scan->rdfContent, *scan->rdfContent, description}});
  }
  return refuse(text::kSidecarNoDescription);
}

std::string NewSidecar(int rating) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"" +
         std::string(kRdf) +
         "\">\n"
         "  <rdf:Description rdf:about=\"\"\n"
         "    xmlns:xmp=\"" +
         std::string(kXmp) +
         "\"\n"
         "   xmp:Rating=\"" +
         std::to_string(rating) +
         "\"/>\n"
         " </rdf:RDF>\n"
         "</x:xmpmeta>\n";
}

std::optional<int> ReadRating(const std::string& picture) {
  const std::string path = SidecarPath(picture);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const std::optional<std::string> text = ReadSidecar(path);
  if (!text) return std::nullopt;
  return RatingIn(*text);
}

std::optional<std::string> WriteRating(const std::string& picture, int rating) {
  const std::string path = SidecarPath(picture);
  struct stat info {};
  const bool existed = ::lstat(path.c_str(), &info) == 0;
  std::string written;
  if (!existed) {
    if (errno != ENOENT) return std::generic_category().message(errno);
    if (rating == 0) return std::nullopt;  // nothing to clear
    written = NewSidecar(rating);
  } else {
    // A link or a folder under the sidecar's name is not ours to replace with a file.
    if (!S_ISREG(info.st_mode)) return Tr(text::kSidecarNotAFile);
    if (static_cast<std::uint64_t>(info.st_size) > kMaxSidecarBytes) return Tr(text::kSidecarTooLarge);
    const std::optional<std::string> old = ReadSidecar(path);
    if (!old) return std::generic_category().message(EIO);
    if (old->size() > kMaxSidecarBytes) return Tr(text::kSidecarTooLarge);
    std::string why = Tr(text::kSidecarNotXmp);
    const std::optional<std::string> updated = WithRating(*old, rating, &why);
    if (!updated) return why;
    if (*updated == *old) return std::nullopt;
    written = *updated;
  }
  std::string error;
  if (!platform::ReplaceFile(path, std::string_view(written), &error)) return error;
  // The sidecar keeps the permissions it had.
  if (existed) ::chmod(path.c_str(), info.st_mode & 07777);
  return std::nullopt;
}

}  // namespace lum

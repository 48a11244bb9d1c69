#pragma once
// A picture's rating in its XMP sidecar, "<picture>.xmp" beside it (Img#0.jpg.xmp), in the form darktable
// and digiKam read: the attribute xmp:Rating="N" of an rdf:Description of the file's rdf:RDF (0 none,
// 1 to 5 stars; -1, rejected, is read as other programs write it).
//
// A sidecar another program wrote keeps everything else it holds: the rating is changed where it stands
// (an attribute, or an element xmp:Rating), or added to the first rdf:Description, by editing the text the
// XML parser has checked, so the rest of the file stays byte for byte. A file that cannot be updated that
// way (no XML, no rdf:RDF, a document type, a rating that is no plain text) is left as it is and the
// reason is told.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lum {

inline constexpr std::size_t kMaxSidecarBytes = 4u << 20;
inline constexpr int kMaxRating = 5;

inline std::string SidecarPath(const std::string& picture) { return picture + ".xmp"; }

// The rating the XMP text gives; nothing when it gives none or is no XMP.
std::optional<int> RatingIn(std::string_view xmp);

// The XMP text with its rating set to `rating`; nothing when it cannot be updated safely (`why` says which
// text of review_texts.h applies: kSidecarNotXmp or kSidecarNoDescription).
std::optional<std::string> WithRating(std::string_view xmp, int rating, std::string* why = nullptr);

// A sidecar of its own for a picture that has none.
std::string NewSidecar(int rating);

// The rating of the picture's sidecar; nothing when it has none, or none that can be read.
std::optional<int> ReadRating(const std::string& picture);

// Sets the picture's rating in its sidecar, made when missing (a rating of 0 for a picture without a sidecar
// makes none). The reason when it was not written; the sidecar is then unchanged.
std::optional<std::string> WriteRating(const std::string& picture, int rating);

}  // namespace lum

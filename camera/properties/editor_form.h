#pragma once
// What the definitions editor's dialogs exchange with the library: plain values only, so the dialogs (a
// Qt library of their own, loaded on demand) never touch a definition object or the definitions map.
// Both sides are built from this header with the same compiler; the entry point checks kEditorAbiVersion.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace camera {

// One row of the definitions list.
struct DefinitionRow {
  std::uint16_t code = 0;
  std::wstring codeText;  // "0x%x"
  std::wstring name;
  std::wstring kind;  // "Enum", "Range" or "Undefined"
};

// A data type the editor offers: its name and its code.
struct DataTypeChoice {
  std::wstring name;
  std::int32_t code = 0;
};

// The contents of the definition dialog: filled from a definition when it opens, read back at OK.
struct ValuesForm {
  bool editing = false;  // an existing definition: kind, data type and code are fixed
  std::wstring code;     // typed as "0x" and hexadecimal digits
  std::wstring name;
  bool enumOn = false;
  bool rangeOn = false;
  std::optional<std::int32_t> dataType;  // the selected data type, none when nothing is selected
  std::wstring values;                   // one "value<tab>name" per line
};

// The status line of the definition dialog.
inline constexpr const wchar_t* kStatusWaiting = L"Ok. Waiting for user actions.";
inline constexpr const wchar_t* kStatusChooseKind = L"It is necessary to choose Property type!";
inline constexpr const wchar_t* kStatusBadCode = L"Input correct Property code!";
inline constexpr const wchar_t* kStatusBadName = L"Input correct Property name!";
inline constexpr const wchar_t* kStatusNoDataType = L"Select Data type!";

// The result of OK in the definition dialog.
struct StoreOutcome {
  bool stored = false;
  std::wstring status;  // the status line when nothing was stored
};

// The result of Load and Save: on failure the message names the file and the reason.
struct FileOutcome {
  bool ok = false;
  std::string message;  // UTF-8
};

// The library side of the editor: the definitions map of the process and its file.
class DefinitionsEditorHost {
 public:
  // Rows of all definitions, highest code first.
  virtual std::vector<DefinitionRow> Rows() = 0;
  virtual std::vector<DataTypeChoice> DataTypes() = 0;
  // The form for the definition stored under `code`; an empty form to fill when there is none or the
  // code is 0.
  virtual ValuesForm FormFor(std::uint16_t code) = 0;
  // Validates the form and, when it is right, stores the definition: under `editedCode` when a row was
  // edited, otherwise (adding) under the low 16 bits of the typed code, replacing what was there.
  virtual StoreOutcome Store(std::optional<std::uint16_t> editedCode, const ValuesForm& form) = 0;
  // Erases the definitions of these codes; code 0 stays.
  virtual void Delete(const std::vector<std::uint16_t>& codes) = 0;
  // Replaces the definitions with those of a file (UTF-8 path); nothing changes unless the whole file was
  // read.
  virtual FileOutcome Load(const std::string& path) = 0;
  // Writes the definitions to a file (UTF-8 path); a failed write leaves the old file as it was.
  virtual FileOutcome Save(const std::string& path) = 0;
  // The definitions file of the program folder (UTF-8): where Load and Save start.
  virtual std::string DefaultFile() = 0;

 protected:
  ~DefinitionsEditorHost() = default;
};

// Raised with every change of the types above or of the host's functions.
inline constexpr int kEditorAbiVersion = 1;

// The editor library's entry point, found by this name: shows the editor modally over `host` and returns
// when it is closed, with one of the results below.
inline constexpr const char* kEditorEntryName = "LumRunDefinitionsEditor";
using EditorEntry = int (*)(int abiVersion, DefinitionsEditorHost* host);

enum EditorResult : int {
  kEditorClosed = 0,
  kEditorVersionMismatch = 1,
  kEditorNoDisplay = 2,
  kEditorNoWidgets = 3,    // the process runs a Qt application without widgets
  kEditorWrongThread = 4,  // called on another thread than the Qt application's
};

}  // namespace camera

#pragma once
// The document, picture and text file types, registered by name at start-up.
// Dialogs name registered types in a filter string ("Vantorel;Vantorel 3").
#include "common/Platform.h"

#include <string>
#include <string_view>
#include <vector>

// One registered file type with its classic codes (kept as data: this platform
// has no use for them) and its extensions, which the file dialogs filter by.
struct RegisteredFileType {
    std::string Name;
    std::string Extensions;  // ".jpg;.jfif", each with its point
    std::string MacType;
    std::string MacCreator;
    std::string MIMEType;
    bool Imported = false;
    std::string ConformsTo;
    std::string UTI;

    // The extensions without their points: {"jpg", "jfif"}.
    std::vector<std::string> ExtensionList() const;
    bool empty() const { return Name.empty(); }
};

namespace FileTypeRegistry {
// Registers a type under its name; a name registered again keeps the first entry.
void Register(const RegisteredFileType& type);
// The registered type of that name (compared without regard to case), or null.
const RegisteredFileType* Find(std::string_view name);
// The names in registration order, each once.
std::vector<std::string> Names();
// The dialog types for a filter string of type names, in its order. Names that
// no type is registered under are left out.
std::vector<FileType> DialogTypes(std::string_view filterString);
// True when the file name ends in one of the extensions of the named type.
bool Matches(std::string_view typeName, std::string_view fileName);
} // namespace FileTypeRegistry

namespace FileTypesVantorel {
void _Initialize();
const RegisteredFileType& Vantorel3();
const RegisteredFileType& Vantorel2();
const RegisteredFileType& Vantorel1();
const RegisteredFileType& Vantorel();
} // namespace FileTypesVantorel

namespace FileTypesImages {
void _Initialize();
const RegisteredFileType& Jpeg();
const RegisteredFileType& ImagePng();
const RegisteredFileType& ImageTiff();
const RegisteredFileType& ImageGif();
inline std::string All() { return "image/jpeg;image/png;image/tiff;image/gif"; }
} // namespace FileTypesImages

namespace FileTypesMac {
void _Initialize();
const RegisteredFileType& Jpeg();
const RegisteredFileType& ImagePng();
inline std::string All() { return "image/jpeg;image/png"; }
} // namespace FileTypesMac

namespace FileTypesText {
void _Initialize();
const RegisteredFileType& TextTypes();
} // namespace FileTypesText

namespace FileTypesWin {
void _Initialize();
const RegisteredFileType& ImageTiff();
const RegisteredFileType& ImageGif();
} // namespace FileTypesWin

// Builds the five sets in their start-up order; later calls do nothing.
void InitializeFileTypes();

// The filter string of the document open dialogs.
inline constexpr const char* DocumentOpenFilter = "Vantorel;Vantorel 5;Vantorel 3;Vantorel 2;Vantorel 1";

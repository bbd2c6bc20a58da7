/*
 * Builds the descriptions of the document, picture and text file types and keeps them in one list
 * that is searched by name. Each set's _Initialize fills its own static entries through Make,
 * which also registers a copy of each. The accessors hand out the set's entry, while Find,
 * DialogTypes and Matches work on the registered copy. Sets share names such as "image/jpeg", and
 * the first one registered stays in the list. InitializeFileTypes has to run before accessors or
 * lookups give anything useful.
 */
#include "ui/FileTypes.h"

#include "collection/FileFormats.h"
#include "common/TextCompare.h"

#include <algorithm>
#include <cctype>

namespace {

// Empty parts are dropped, so ";.jpg;;.png" gives {".jpg", ".png"} and a caller may look at a
// part's first character without a test.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!part.empty())
            parts.emplace_back(part);
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// Made at first use. Adding an entry may move the others, so a pointer got from Find holds only
// until the next registration.
std::vector<RegisteredFileType>& Registered()
{
    static std::vector<RegisteredFileType> types;
    return types;
}

// The name has to be one that FindFileFormat knows, since its result is dereferenced at once.
RegisteredFileType Own(const char* name)
{
    const FileFormat& f = *FindFileFormat(FileFormatKind::Document, name);
    const std::string extension = FirstExtension(f);
    RegisteredFileType t;
    t.Name = f.Name;
    t.Extensions = f.Extensions;
    t.MacType = f.MacType;
    t.MacCreator = f.MacCreator;
    t.Imported = false;
    t.ConformsTo = "public.data";
    // substr(1) takes off the extension's point: ".abc" ends the identifier in "abc".
    t.UTI = "org.vantorel.vantorel." + extension.substr(1);
    return t;
}

// ConformsTo and MIMEType stay empty here; the MIME name goes into Name, the key that filter
// strings use.
RegisteredFileType Picture(const char* name, const char* extensions, const char* type, const char* creator, const char* uti)
{
    RegisteredFileType t;
    t.Name = name;
    t.Extensions = extensions;
    t.MacType = type;
    t.MacCreator = creator;
    t.Imported = true;
    t.UTI = uti;
    return t;
}

RegisteredFileType JpegType() { return Picture("image/jpeg", ".jpg;.jfif;.jpe;.jpeg", "JPEG", "prvw", "public.jpeg"); }
RegisteredFileType PngType() { return Picture("image/png", ".png", "PNGf", "ogle", "public.png"); }
RegisteredFileType TiffType() { return Picture("image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff"); }
RegisteredFileType GifType() { return Picture("image/gif", ".gif", "GIFf", "prvw", "com.compuserve.gif"); }

// Stores and registers one entry of a set.
void Make(RegisteredFileType& stored, RegisteredFileType value)
{
    stored = std::move(value);
    FileTypeRegistry::Register(stored);
}

} // namespace

std::vector<std::string> RegisteredFileType::ExtensionList() const
{
    std::vector<std::string> list;
    for (auto& ext : Split(Extensions, ';'))
        list.push_back(ext[0] == '.' ? ext.substr(1) : ext);
    return list;
}

namespace FileTypeRegistry {

void Register(const RegisteredFileType& type)
{
    // Find ignores case, so "image/PNG" is not added next to "image/png".
    if (!Find(type.Name))
        Registered().push_back(type);
}

const RegisteredFileType* Find(std::string_view name)
{
    for (const auto& t : Registered())
        if (EqualsIgnoringCase(t.Name, name))
            return &t;
    return nullptr;
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& t : Registered())
        names.push_back(t.Name);
    return names;
}

std::vector<FileType> DialogTypes(std::string_view filterString)
{
    std::vector<FileType> types;
    // Two spellings of a name find the same entry, so comparing pointers is enough:
    // "image/png;IMAGE/PNG" gives one dialog type. Nothing is registered in the loop, so the
    // pointers stay good.
    std::vector<const RegisteredFileType*> seen;
    for (const auto& name : Split(filterString, ';')) {
        const RegisteredFileType* t = Find(name);
        if (!t || std::find(seen.begin(), seen.end(), t) != seen.end())
            continue;
        seen.push_back(t);
        FileType dialogType;
        dialogType.Name = t->Name;
        // ExtensionList has taken the point off; putting it back gives one point whether or not
        // the entry was written with it.
        for (const auto& ext : t->ExtensionList())
            dialogType.Extensions.push_back("." + ext);
        types.push_back(std::move(dialogType));
    }
    return types;
}

bool Matches(std::string_view typeName, std::string_view fileName)
{
    const RegisteredFileType* t = Find(typeName);
    if (!t)
        return false;
    for (const auto& ext : t->ExtensionList()) {
        // The point belongs to the suffix: "photo.JPG" matches ".jpg", "myjpg" does not. The size
        // is tested first because the subtraction would wrap around for a shorter name.
        std::string suffix = "." + ext;
        if (fileName.size() >= suffix.size() && EqualsIgnoringCase(fileName.substr(fileName.size() - suffix.size()), suffix))
            return true;
    }
    return false;
}

} // namespace FileTypeRegistry

namespace FileTypesVantorel {
namespace {
// Kept apart from the registry's list, so references from the accessors stay good as types are
// added. Until _Initialize has run their names are empty.
RegisteredFileType pVantorel3, pVantorel2, pVantorel1, pVantorel;
}
void _Initialize()
{
    Make(pVantorel3, Own("Vantorel 3"));
    Make(pVantorel2, Own("Vantorel 2"));
    Make(pVantorel1, Own("Vantorel 1"));
    Make(pVantorel, Own("Vantorel"));
}
const RegisteredFileType& Vantorel3() { return pVantorel3; }
const RegisteredFileType& Vantorel2() { return pVantorel2; }
const RegisteredFileType& Vantorel1() { return pVantorel1; }
const RegisteredFileType& Vantorel() { return pVantorel; }
} // namespace FileTypesVantorel

namespace FileTypesImages {
namespace {
RegisteredFileType pJpeg, pImagePng, pImageTiff, pImageGif;
}
void _Initialize()
{
    Make(pJpeg, JpegType());
    Make(pImagePng, PngType());
    Make(pImageTiff, TiffType());
    Make(pImageGif, GifType());
}
const RegisteredFileType& Jpeg() { return pJpeg; }
const RegisteredFileType& ImagePng() { return pImagePng; }
const RegisteredFileType& ImageTiff() { return pImageTiff; }
const RegisteredFileType& ImageGif() { return pImageGif; }
} // namespace FileTypesImages

namespace FileTypesMac {
namespace {
RegisteredFileType pJpeg, pImagePng;
}
void _Initialize()
{
    // At start-up the Images set has registered these names before, so here only this set's own
    // entries are filled.
    Make(pJpeg, JpegType());
    Make(pImagePng, PngType());
}
const RegisteredFileType& Jpeg() { return pJpeg; }
const RegisteredFileType& ImagePng() { return pImagePng; }
} // namespace FileTypesMac

namespace FileTypesText {
namespace {
RegisteredFileType pTextTypes;
}
void _Initialize()
{
    RegisteredFileType t;
    t.Name = "Text Files";
    t.Extensions = ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.csv;.h;.hp;.hpp;.i3;.irr;.java;.m2;.m3;.mak;.text;.txt";
    t.MacType = "TEXT";
    t.MacCreator = "????";
    t.Imported = true;
    Make(pTextTypes, std::move(t));
}
const RegisteredFileType& TextTypes() { return pTextTypes; }
} // namespace FileTypesText

namespace FileTypesWin {
namespace {
RegisteredFileType pImageTiff, pImageGif;
}
void _Initialize()
{
    Make(pImageTiff, TiffType());
    Make(pImageGif, GifType());
}
const RegisteredFileType& ImageTiff() { return pImageTiff; }
const RegisteredFileType& ImageGif() { return pImageGif; }
} // namespace FileTypesWin

void InitializeFileTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FileTypesVantorel::_Initialize();
    FileTypesImages::_Initialize();
    FileTypesMac::_Initialize();
    FileTypesText::_Initialize();
    FileTypesWin::_Initialize();
}

// What a later start hands to the running application: its documents' paths
// as file URIs on the session bus and as a framed request on the socket, the
// bytes of a name that is not UTF-8 kept either way.
#include "ui/SessionHandover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kPaths = {"/home/user/docs/plain.vantorel", "/home/user/docs/a b/Ünïcode #1?.vt3",
                                         std::string("/home/user/docs/\xff\xfe not UTF-8.vtc"), "/home/user/docs/100%.vtl", "/"};

} // namespace

TEST(SessionHandover, FileUrisCarryEveryPathsBytesThere)
{
    for (const std::string& path : kPaths) {
        const QString uri = session::FileUri(path);
        EXPECT_TRUE(uri.startsWith("file:///")) << uri.toStdString();
        // Nothing but ASCII on the bus, whatever the name.
        for (QChar c : uri)
            EXPECT_LT(c.unicode(), 128) << uri.toStdString();
        EXPECT_EQ(session::PathOfUri(uri), path);
    }
    EXPECT_EQ(session::PathOfUri("file://localhost/home/user/docs/x%20y"), "/home/user/docs/x y");
    EXPECT_EQ(session::PathOfUri("FILE:///home/user/docs/x"), "/home/user/docs/x");
    // Where no local file is meant, the address stays as it came.
    for (const char* other : {"file://otherhost/home/user/docs/x", "sftp://host/home/user/docs/x", "file://", "/home/user/docs/x"})
        EXPECT_EQ(session::PathOfUri(other), other);
}

TEST(SessionHandover, ARelativeDocumentIsTakenFromTheStartsFolder)
{
    EXPECT_EQ(session::AbsoluteArgument("a.vantorel", "/home/u/docs"), "/home/u/docs/a.vantorel");
    EXPECT_EQ(session::AbsoluteArgument("../a.vantorel", "/home/u/"), "/home/u/../a.vantorel");
    EXPECT_EQ(session::AbsoluteArgument("/abs/a.vantorel", "/home/u"), "/abs/a.vantorel");
    EXPECT_EQ(session::AbsoluteArgument("", "/home/u"), "/home/u/");
}

TEST(SessionHandover, ARequestIsReadWholeOrWaitedForOrRefused)
{
    std::vector<std::string> read;
    for (const auto& documents : {kPaths, std::vector<std::string>{}, std::vector<std::string>{""}}) {
        const QByteArray request = session::EncodeRequest(documents);
        ASSERT_EQ(session::DecodeRequest(request, read), session::Decoded::Whole);
        EXPECT_EQ(read, documents);
        // As the bytes come, every cut short waits for the rest.
        for (qsizetype n = 0; n < request.size(); ++n)
            EXPECT_EQ(session::DecodeRequest(request.left(n), read), session::Decoded::Incomplete) << n;
        EXPECT_EQ(session::DecodeRequest(request + "x", read), session::Decoded::Damaged);
    }
    // Another protocol's bytes, and a length that no request of the largest size holds.
    EXPECT_EQ(session::DecodeRequest("GET / HTTP/1.1\r\n", read), session::Decoded::Damaged);
    EXPECT_EQ(session::DecodeRequest(QByteArray("VTS1\0\0\0\1\x7f\xff\xff\xff", 12), read),
              session::Decoded::Damaged);
    // A NUL is a byte of the name like any other: the application refuses the name.
    const std::vector<std::string> withNul = {std::string("/home/u/a.vantorel\0/etc/passwd", 30)};
    ASSERT_EQ(session::DecodeRequest(session::EncodeRequest(withNul), read), session::Decoded::Whole);
    EXPECT_EQ(read, withNul);
}

TEST(SessionHandover, ARequestOfTooManyDocumentsCarriesItsCountAlone)
{
    std::vector<std::string> read;
    std::uint64_t count = 0;
    const std::vector<std::string> most(session::kMostDocuments, "/m");
    ASSERT_EQ(session::DecodeRequest(session::EncodeRequest(most), read, count), session::Decoded::Whole);
    EXPECT_EQ(read.size(), session::kMostDocuments);

    // One more, or 4 million empty names in 16 MiB, is refused whole from its count.
    for (const std::size_t n : {session::kMostDocuments + 1, std::size_t{4000000}}) {
        const QByteArray request = session::EncodeRequest(std::vector<std::string>(n));
        EXPECT_EQ(request.size(), 8) << n;
        EXPECT_EQ(session::DecodeRequest(request, read, count), session::Decoded::TooMany) << n;
        EXPECT_EQ(count, n);
        EXPECT_TRUE(read.empty());
    }
    EXPECT_EQ(session::DecodeRequest(QByteArray("VTS1\xff\xff\xff\xff", 8), read, count), session::Decoded::TooMany);
    EXPECT_EQ(count, 0xffffffffu);
    // Such a count followed by documents is no request of ours.
    EXPECT_EQ(session::DecodeRequest(QByteArray("VTS1\0\0\x03\xe9\0\0\0\0", 12), read, count),
              session::Decoded::Damaged);
}

TEST(SessionHandover, AFileUriDecodesEveryByteAndItsTextAsUtf8)
{
    EXPECT_EQ(session::PathOfUri("file:///home/u/a.vantorel%00/etc/passwd"),
              std::string("/home/u/a.vantorel\0/etc/passwd", 30));
    // A desktop that sends the name's characters unencoded means them as UTF-8.
    EXPECT_EQ(session::PathOfUri(QString::fromUtf8("file:///home/u/Ünï €.vt3")), "/home/u/Ünï €.vt3");
    // A percent sign that starts no escape stays.
    EXPECT_EQ(session::PathOfUri("file:///a%zz%4"), "/a%zz%4");
    EXPECT_EQ(session::PathOfUri("file:///a%4a%4A"), "/aJJ");
}

namespace {

using Environment = std::map<std::string, std::string>;

std::string DisplayOf(const Environment& e)
{
    return session::DisplayOf([&](const char* name) -> const char* {
        const auto found = e.find(name);
        return found == e.end() ? nullptr : found->second.c_str();
    });
}

} // namespace

TEST(SessionHandover, StartsShareAnApplicationExactlyWhenTheyShowOnOneDisplay)
{
    struct Case {
        Environment one, other;
        bool same;
    };
    const Environment x31{{"DISPLAY", ":31"}};
    const Environment weston{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    const std::vector<Case> cases = {
        {x31, {{"DISPLAY", ":32"}}, false},
        {x31, {{"DISPLAY", ":31.0"}}, true},   // another screen of the same server
        {x31, {{"DISPLAY", "unix:31.1"}}, true},
        {x31, {{"DISPLAY", "localhost:31"}}, false},  // a server over TCP, as ssh forwards one
        {x31, weston, false},
        // Xwayland beside a compositor is the compositor's.
        {weston, {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}, {"XDG_RUNTIME_DIR", "/run/user/1000/"}}, true},
        {weston, {{"WAYLAND_DISPLAY", "/run/user/1000/wayland-1"}}, true},
        {weston, {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, false},
        // Told to use X, it shows on the X server.
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, {{"DISPLAY", ":0"}}, true},
        {{}, {{"DISPLAY", ":0"}}, false},
    };
    for (const Case& c : cases) {
        const std::string one = DisplayOf(c.one), other = DisplayOf(c.other);
        EXPECT_EQ(one == other, c.same) << one << " / " << other;
        EXPECT_EQ(session::ApplicationKey("m", one) == session::ApplicationKey("m", other), c.same);
    }
    // The same display of another machine is another application's.
    EXPECT_NE(session::ApplicationKey("m1", ":0"), session::ApplicationKey("m2", ":0"));
    // A name part the bus takes: a letter, then letters and digits.
    const std::string key = session::ApplicationKey(session::MachineId(), DisplayOf(x31));
    EXPECT_EQ(key.size(), 17u);
    EXPECT_EQ(key.front(), 'd');
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef", 1), std::string::npos);
}

// What a later start hands to the running application: its documents' paths
// as file URIs on the session bus and as a framed request on the socket, the
// bytes of a name that is not UTF-8 kept either way.
#include "ui/SessionHandover.h"

#include <gtest/gtest.h>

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
    // Another protocol's bytes, and counts that no request of the largest size holds.
    EXPECT_EQ(session::DecodeRequest("GET / HTTP/1.1\r\n", read), session::Decoded::Damaged);
    EXPECT_EQ(session::DecodeRequest(QByteArray("VTS1\xff\xff\xff\xff", 8), read), session::Decoded::Damaged);
    EXPECT_EQ(session::DecodeRequest(QByteArray("VTS1\0\0\0\1\x7f\xff\xff\xff", 12), read),
              session::Decoded::Damaged);
}

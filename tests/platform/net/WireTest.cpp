/*
 * Checks the wire format by writing values with a Writer and reading them back with a Reader, then
 * by handing the Reader bytes that were built by hand, cut short or drawn at random. A value
 * travels as a type byte followed by its contents, and a typed read names the type it expects, so
 * reads must follow the order of the writes. A refused read leaves a typed error in the Reader,
 * and that error makes later reads fail too.
 */
#include "platform/net/Wire.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/net/Protocol.h"

namespace dl::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const Writer& w) { return Bytes(w.bytes().begin(), w.bytes().end()); }

TEST(Wire, EveryTypeRoundTripsInOrder) {
    PropertyTable table{{"Casco", std::int32_t{3}}, {"Rv", 0.5f}, {"name", std::string("Ana")},
                        {"up", Vec3(0, 1, 0)},      {"ok", true}, {"s", std::int16_t{-7}}};
    Writer inner;
    inner.writeInt16(3599);
    Writer w(42);
    // These numbers expose a lost sign or width: 0xFFFFFFF0 taken as signed would be -16, and
    // -3600 needs both of its bytes.
    w.writeInt32(-5);
    w.writeUInt32(0xFFFFFFF0u);
    w.writeInt16(-3600);
    w.writeUInt8(255);
    w.writeFloat(-1.25f);
    w.writeBool(true);
    w.writeString("<b>Ana:</b>hi");
    w.writeVector3(Vec3(1, -2, 3.5f));
    w.writeQuaternion(Quat(0.5f, 0.1f, 0.2f, 0.3f));
    w.writeTable(table);
    // The inner Writer was made without an op, so its bytes carry no header and the nested Reader
    // goes straight to the int16.
    w.writePayload(inner.bytes());

    Bytes b = bytesOf(w);
    Reader r(b);
    std::uint8_t op = 0;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    std::int16_t s = 0;
    std::uint8_t u8 = 0;
    float f = 0;
    bool flag = false;
    std::string text;
    Vec3 v;
    Quat q;
    PropertyTable t;
    Reader nested;
    std::int16_t angle = 0;
    // The reads are chained in the order of the writes, so the first one to fail ends the chain
    // and its error is the one printed.
    ASSERT_TRUE(r.readHeader(op) && r.readInt32(i) && r.readUInt32(u) && r.readInt16(s) && r.readUInt8(u8) &&
                r.readFloat(f) && r.readBool(flag) && r.readString(text) && r.readVector3(v) && r.readQuaternion(q) &&
                r.readTable(t) && r.readPayload(nested) && nested.readInt16(angle))
        << wireErrorName(r.error());
    // Reading the payload moves the outer reader past all of it, whatever the nested reader has
    // consumed.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(op, 42);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(u, 0xFFFFFFF0u);
    EXPECT_EQ(s, -3600);
    EXPECT_EQ(u8, 255);
    EXPECT_EQ(f, -1.25f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "<b>Ana:</b>hi");
    EXPECT_EQ(v, Vec3(1, -2, 3.5f));
    // Exact comparison holds because a float crosses as its four bytes, with no rounding or
    // scaling.
    EXPECT_EQ(q.w, 0.5f);
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.z, 0.3f);
    EXPECT_EQ(t, table);
    EXPECT_EQ(angle, 3599);
}

TEST(Wire, StatesRoundTripWithIdsOfEveryLength) {
    Writer body;
    body.writeVector3(Vec3(1, 2, 3));
    body.writeInt16(3599);
    Writer w(7);
    // Owner and count (the count inline from 1 to 15, after the owner otherwise) across each edge.
    const std::vector<std::uint32_t> ids = {0, 1, 15, 16, 127, 128, 999, 16383, 16384, 49000, 49001, 49015, 49016,
                                            0xFFFFFFFFu};
    // An id splits into owner = id / 1000 and count = id % 1000, and its first number is owner *
    // 16 plus the inline count. For 49015 that is 49 * 16 + 15 = 799; the count of 49016 does not
    // fit inline, so 784 is written and then 16.
    for (std::uint32_t id : ids) w.writeState(id, body.bytes());
    // A state with no body is legal: its length is zero and its reader is at the end from the
    // start.
    w.writeState(9, {});
    Bytes b = bytesOf(w);
    Reader r(b);
    std::uint8_t op = 0;
    ASSERT_TRUE(r.readHeader(op));
    for (std::uint32_t expected : ids) {
        SCOPED_TRACE(expected);
        // Starting from 1 proves that the expected 0 of the first state was really read, not left
        // over.
        std::uint32_t id = 1;
        Reader state;
        Vec3 v;
        std::int16_t a = 0;
        ASSERT_TRUE(r.readState(id, state) && state.readVector3(v) && state.readInt16(a)) << wireErrorName(r.error());
        EXPECT_EQ(id, expected);
        EXPECT_EQ(v, Vec3(1, 2, 3));
        EXPECT_EQ(a, 3599);
        EXPECT_TRUE(state.atEnd());
    }
    std::uint32_t id = 0;
    Reader empty;
    ASSERT_TRUE(r.readState(id, empty));
    EXPECT_EQ(id, 9u);
    EXPECT_TRUE(empty.atEnd());
    EXPECT_TRUE(r.atEnd());
    // Framing costs a type byte and a byte or three of numbers, not the nine of a fixed id and length:
    // the 49th player's vehicle has a two-byte id.
    Writer one;
    one.writeState(49001, body.bytes());
    // The four bytes are the type, two for the id and one for the length: 49 * 16 + 1 = 785 is
    // over 127, so it needs two groups of seven bits.
    EXPECT_EQ(one.size(), body.size() + 4);
}

TEST(Wire, TypedLookUpsRefuseAMissingKeyOrAnotherType) {
    PropertyTable t{{"Material", std::int32_t{6}}, {"Rv", 1.0f}};
    std::int32_t i = -1;
    float f = -1;
    EXPECT_TRUE(getProperty(t, "Material", i));
    EXPECT_EQ(i, 6);
    // The key exists here, but the stored type must match the variable's exactly; nothing is
    // converted.
    EXPECT_FALSE(getProperty(t, "Rv", i));  // a float where an int is expected
    EXPECT_FALSE(getProperty(t, "Material", f));
    EXPECT_FALSE(getProperty(t, "Gv", f));
}

// Each case is a message body after a good header and the read that must fail on it.
struct Malformed {
    const char* name;
    Bytes body;
    std::function<bool(Reader&)> read;
    WireError expected;
};

Bytes header() { return {kProtocolVersion, 1}; }

// The good header lets readHeader succeed, so the error a case ends with comes from its body and
// not from BadHeader.
Bytes withHeader(Bytes body) {
    Bytes b = header();
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

TEST(Wire, MalformedMessagesStopTheReaderWithATypedFailure) {
    auto readInt = [](Reader& r) {
        std::int32_t v;
        return r.readInt32(v);
    };
    auto readString = [](Reader& r) {
        std::string v;
        return r.readString(v);
    };
    auto readTable = [](Reader& r) {
        PropertyTable v;
        return r.readTable(v);
    };
    // skipAll goes by the type bytes it meets and walks into payloads and states, which is how
    // garbage inside them comes to light.
    auto readAll = [](Reader& r) { return r.skipAll(); };
    const std::uint8_t S = static_cast<std::uint8_t>(ValueType::String);
    const std::uint8_t T = static_cast<std::uint8_t>(ValueType::Table);
    const std::uint8_t P = static_cast<std::uint8_t>(ValueType::Payload);
    const std::uint8_t I = static_cast<std::uint8_t>(ValueType::Int32);
    const std::uint8_t St = static_cast<std::uint8_t>(ValueType::State);
    auto readState = [](Reader& r) {
        std::uint32_t id;
        Reader body;
        return r.readState(id, body);
    };
    // Lengths of strings, tables and payloads are four bytes, low byte first, and limits are
    // checked before the bytes left: {0x01, 0x04, 0, 0} is 1025, so it gives TooLong although no
    // text follows. In the state ids, 0x10 is owner 1 with no inline count and 0xe8 0x07 is 1000,
    // one more than a block holds. The last id case is owner 4294967 with count 999, or
    // 4294967999, just over 32 bits.
    std::vector<Malformed> cases = {
        {"nothing left", {}, readInt, WireError::Short},
        {"int cut short", {I, 1, 2}, readInt, WireError::Short},
        {"unknown type byte", {200, 0, 0, 0, 0}, readInt, WireError::UnknownType},
        {"type zero", {0}, readAll, WireError::UnknownType},
        {"float where an int is expected",
         {static_cast<std::uint8_t>(ValueType::Float32), 0, 0, 0x80, 0x3f},
         readInt,
         WireError::WrongType},
        {"string length past the end", {S, 10, 0, 0, 0, 'a', 'b'}, readString, WireError::Short},
        {"string over the limit", {S, 0x01, 0x04, 0, 0}, readString, WireError::TooLong},
        {"string length huge", {S, 0xff, 0xff, 0xff, 0xff}, readString, WireError::TooLong},
        {"table with too many entries", {T, 65, 0, 0, 0}, readTable, WireError::TooLong},
        {"table key over the limit", {T, 1, 0, 0, 0, 65, 0, 0, 0}, readTable, WireError::TooLong},
        {"table holding a table", {T, 1, 0, 0, 0, 1, 0, 0, 0, 'k', T, 0, 0, 0, 0}, readTable, WireError::WrongType},
        {"table cut inside a value", {T, 2, 0, 0, 0, 1, 0, 0, 0, 'k', I, 1, 0, 0, 0}, readTable, WireError::Short},
        {"payload length past the end", {P, 9, 0, 0, 0, I}, readAll, WireError::Short},
        {"payload holding garbage", {P, 1, 0, 0, 0, 99}, readAll, WireError::UnknownType},
        {"state id cut inside its number", {St, 0x81}, readState, WireError::Short},
        {"state id of six groups", {St, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 0}, readState, WireError::TooLong},
        {"state id past 32 bits", {St, 0xff, 0xff, 0xff, 0xff, 0x1f, 0}, readState, WireError::TooLong},
        {"state id's count past its owner's block", {St, 0x10, 0xe8, 0x07, 0}, readState, WireError::TooLong},
        {"state id of owner and count past 32 bits",
         {St, 0xf0, 0xa6, 0xe2, 0x20, 0xe7, 0x07, 0},
         readState,
         WireError::TooLong},
        {"state length past the end", {St, 1, 5, I, 0}, readState, WireError::Short},
        {"state holding garbage", {St, 1, 1, 99}, readAll, WireError::UnknownType},
        {"state where a payload is expected",
         {St, 1, 0},
         [](Reader& r) {
             Reader p;
             return r.readPayload(p);
         },
         WireError::WrongType},
    };
    // Payloads nested deeper than a reader follows.
    Bytes deep = {I, 0, 0, 0, 0};
    // Each pass wraps the bytes in one more payload and adds five bytes, so the length goes 5, 10
    // and up to 30 and fits its low byte. The innermost int is good, which leaves the depth as the
    // sole reason to fail.
    for (int i = 0; i < 6; ++i) {
        Bytes outer = {P, static_cast<std::uint8_t>(deep.size()), 0, 0, 0};
        outer.insert(outer.end(), deep.begin(), deep.end());
        deep = outer;
    }
    cases.push_back({"payloads nested too deep", deep, readAll, WireError::TooLong});

    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = withHeader(c.body);
        Reader r(b);
        std::uint8_t op;
        ASSERT_TRUE(r.readHeader(op));
        EXPECT_FALSE(c.read(r));
        EXPECT_EQ(r.error(), c.expected) << wireErrorName(r.error());
        // The failure sticks: nothing after it is read as if it were good.
        std::int32_t v;
        EXPECT_FALSE(r.readInt32(v));
        EXPECT_EQ(r.error(), c.expected);
    }
}

TEST(Wire, HeadersOfAnotherVersionOrTooShortAreRefused) {
    // The three inputs are no bytes at all, a version without an op, and a full-length header with
    // the wrong version; one error covers them.
    for (Bytes b : {Bytes{}, Bytes{kProtocolVersion}, Bytes{kProtocolVersion + 1, 1}}) {
        Reader r(b);
        std::uint8_t op;
        EXPECT_FALSE(r.readHeader(op));
        EXPECT_EQ(r.error(), WireError::BadHeader);
    }
}

TEST(Wire, AComponentMeetingAnotherTypeStopsThereAndReadsNothingAfter) {
    // A pose writer followed by a reader that expects three angles first (a template mismatch).
    Writer w;
    w.writeVector3(Vec3(1, 2, 3));
    w.writeInt16(10);
    // This Writer was given no op, so there is no header to read first.
    Reader r(w.bytes());
    std::int16_t a = 0;
    EXPECT_FALSE(r.readInt16(a));
    EXPECT_EQ(r.error(), WireError::WrongType);
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(a, 0);
    // The int16 that was written lies further on, but the reader does not search for it past the
    // vector.
    EXPECT_FALSE(r.readInt16(a));
    EXPECT_EQ(a, 0);
}

TEST(Wire, RandomBytesNeverReadPastTheEnd) {
    // Well-formed starts cut at every length, and noise: the reader must stop inside the bytes.
    Writer w(3);
    w.writeString("<b>Ana:</b>hello");
    w.writeTable({{"Casco", std::int32_t{2}}, {"Rv", 0.5f}});
    w.writeVector3(Vec3(1, 2, 3));
    Writer outer(4);
    // The payload holds the whole first message, its header included, so the cuts also fall inside
    // a nested length and nested contents.
    outer.writePayload(w.bytes());
    std::vector<Bytes> inputs;
    for (const Writer* src : {&w, &outer})
        for (std::size_t n = 0; n <= src->size(); ++n)
            inputs.emplace_back(src->bytes().begin(), src->bytes().begin() + n);
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 5000; ++i) {
        Bytes b(random() % 64);
        for (auto& x : b) x = static_cast<std::uint8_t>(random() % 13);  // mostly known type bytes
        inputs.push_back(b);
    }
    for (const Bytes& b : inputs) {
        Reader r(b);
        std::uint8_t op;
        // The result is ignored on purpose: noise often fails here, and skipAll must then return
        // false with the error still set.
        r.readHeader(op);
        bool whole = r.skipAll();
        EXPECT_LE(r.remaining(), b.size());
        EXPECT_EQ(whole, r.ok());
        if (!whole) {
            EXPECT_NE(r.error(), WireError::None);
        }
    }
}

// The stamp keeps only its low 16 bits; a reader whose clock estimate is off either way, by up
// to 32 seconds, across a wrap of those bits or of the whole clock, must still get it exactly.
TEST(Wire, ABatchStampReadsBackExactlyNearTheReadersClock) {
    struct Case {
        std::uint32_t stamp, nearMs;
    };
    // The reader picks the time nearest its own clock that has the same low 16 bits. With 65541
    // those bits are 5, and near 65530 the choice is between 5 and 65541, which is 11 away. The
    // pairs with 98304 and 163839 are 32767 apart, the furthest that is still unambiguous either
    // way, and the last two cross the wrap of the 32-bit clock.
    const Case cases[] = {
        {700, 700},         {700, 100},          {65'530, 65'541},           {65'541, 65'530},
        {131'071, 98'304},  {131'072, 163'839},  {0xffff'fff0u, 0x10u},      {0x10u, 0xffff'fff0u},
    };
    for (const Case& c : cases) {
        Writer w(1);
        writeBatchStamp(w, c.stamp);
        Reader r(w.bytes());
        std::uint8_t op = 0;
        std::uint32_t read = 0;
        ASSERT_TRUE(r.readHeader(op));
        EXPECT_TRUE(readBatchStamp(r, c.nearMs, read) && r.atEnd());
        EXPECT_EQ(read, c.stamp) << "near " << c.nearMs;
    }
}

}  // namespace
}  // namespace dl::net

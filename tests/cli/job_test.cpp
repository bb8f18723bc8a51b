// Jobs of JSON lines: what they print, and what they say of the first mistake.
#include "command_line/job.hpp"

#include "quill1xml/schema.hpp"
#include "support/scripted_xml.hpp"
#include "support/temp_folder.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace quill1xml::cli {
namespace {

using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::utf8;

struct Played {
    int status;
    std::string out;
    std::string err;
};

class JobTest : public ::testing::Test {
protected:
    Played play(const std::string& lines, bool terminal = false, const JobOptions& options = {}) {
        std::istringstream in(lines);
        return play(in, terminal, options);
    }

    Played play(std::istream& in, bool terminal = false, const JobOptions& options = {}) {
        std::ostringstream out;
        std::ostringstream err;
        Progress progress(err, terminal);
        Exchanges exchanges(fake_.environment(), progress, report_);
        const int status = playJob(exchanges, {in, out, err}, options);
        return {status, out.str(), err.str()};
    }

    /// Plays a line that must fail and returns what was said after "line 1: ".
    std::string mistake(const std::string& line) {
        const Played played = play(line);
        EXPECT_EQ(played.status, 1) << line;
        EXPECT_EQ(played.out, "") << line;
        EXPECT_THAT(played.err, StartsWith("line 1: "));
        return played.err.substr(8);
    }

    void accept(int imports) {
        for (int i = 1; i <= imports; ++i) {
            fake_.http->reply("<Receipt ImportNumber=\"" + std::to_string(i) + "\"><Error Number=\"0\"/></Receipt>");
        }
    }

    testing::ScriptedEnvironment fake_;
    ExchangeReport report_;
};

TEST_F(JobTest, PrintsWhatMethodsReturn) {
    fake_.files->bytes[u"logo"] = {'f', 'o'};
    const Played played = play(R"({"SetTempFilePath":{"strTempFilePath":"T"}}

{"XMLEncode":{"strUnencoded":"caf\u00e9 <Ж>"}})"
                               "\r\n"
                               R"( {"FormatDate" : {"dtmUnformatted":"2007-03-05T14:07:09"} }
{"ReadBinData":{"strFileName":"logo"}}
{"AddTax":{"strTaxCode":"A","dblRate":15,"blnDeleted":true,"strDescription":null}}
{"AddPaymentMethod":{"strPaymentMethodID":"P","intBlnCard":1.0}}
{"Send":{"strSource":"none"}})");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.out, R"({"XMLEncode":"caf&#233; &#60;Ж&#62;"}
{"FormatDate":"2007-03-05T14:07:09"}
{"ReadBinData":"Zm8="}
{"Send":""}
)");
    EXPECT_EQ(played.err, "warning: 2 packet files are not sent: WebStoreTax1.tmp, WebStorePaymentMethod1.tmp\n");
    EXPECT_EQ(utf8(fake_.files->texts[u"T\\WebStoreTax1.tmp"]),
              R"(<Tax TaxCode="A" Rate=" 15" Deleted="1" UsePOSRebate="0" POSRebateRate=" 0"/>)");
    EXPECT_EQ(utf8(fake_.files->texts[u"T\\WebStorePaymentMethod1.tmp"]),
              R"(<PaymentMethod PaymentMethodID="P" Card="1"/>)");
}

TEST_F(JobTest, EndsAtTheFirstErrorWithItsLineAndMethod) {
    const Played played = play(
        "{\"SetTempFilePath\":{\"strTempFilePath\":\"T\"}}\n\n{\"AddTax\":{\"strTaxCode\":\"\"}}\n"
        "{\"AddTax\":{\"strTaxCode\":\"A\"}}\n");
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.out, "");
    EXPECT_EQ(
        played.err,
        "line 3: AddTax: error -2147221504 (Quill1XML.Store.AddTax()): The TaxCode may not be less than 1 or more "
        "than 10 characters in length.\n");
    EXPECT_TRUE(fake_.files->texts.empty());
}

TEST_F(JobTest, NamesTheMistakeInALine) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {R"({"AddTx":{}})",
         "AddTx: error 438 (Quill1XML): Object doesn't support this property or method: AddTx (did "
         "you mean AddTax?)"},
        {R"({"addtax":{"strTaxCode":"A"}})", "(did you mean AddTax?)"},
        {R"({"AddUserDefinedField":{}})", "AddUserDefinedField (did you mean AddUDF?)"},
        {R"({"A\u001b\nB":{}})", "A\\u001b\\u000aB: error 438 (Quill1XML): "},
        {R"({"AddTax":{"strTaxCod":"A"}})",
         "AddTax: error 448 (Quill1XML): Named argument not found: strTaxCod (did "
         "you mean strTaxCode?)"},
        {R"({"SetStoreID":{}})", "error 449 (Quill1XML): Argument not optional: lngStoreID"},
        {R"({"SetStoreID":{"lngStoreID":null}})", "error 449 (Quill1XML): Argument not optional: lngStoreID"},
        {R"({"AddTax":{"strTaxCode":1}})", "error 13 (Quill1XML): Type mismatch: strTaxCode takes a string"},
        {R"({"AddTax":{"strTaxCode":"A","dblRate":"15"}})", "dblRate takes a number"},
        {R"({"AddTax":{"strTaxCode":"A","blnDeleted":1}})", "blnDeleted takes true or false"},
        {R"({"SetStoreID":{"lngStoreID":1.5}})", "lngStoreID takes a whole number"},
        {R"({"SetStoreID":{"lngStoreID":2147483648}})", "error 6 (Quill1XML): Overflow: lngStoreID"},
        {R"({"SetStoreID":{"lngStoreID":18446744073709551615}})", "error 6 (Quill1XML): Overflow: lngStoreID"},
        {R"({"SetStoreID":{"lngStoreID":-1e300}})", "error 6 (Quill1XML): Overflow: lngStoreID"},
        {R"({"AddMailTo":{"intMailUs":32768}})", "error 6 (Quill1XML): Overflow: intMailUs"},
        {R"({"AddTax":{"strTaxCode":"A","dblRate":1e400}})", "error 5 (quill1xml run): not JSON"},
        {R"({"FormatDate":{"dtmUnformatted":"2007-02-29"}})", "dtmUnformatted takes a date as \"yyyy-MM-ddThh:mm:ss\""},
        {R"({"AddOrder":{"strXMLParameterList":"<Order Order='x'/>"}})",
         ", without a zone\n    missing in the list: Confirmed, Dispatched, "},
        {R"({"AddTax":{"strTaxCode":"A","strTaxCode":"B"}})", "\"strTaxCode\" stands twice in one object"},
        {R"({"AddTax":{"strTaxCode":"A"},"AddTax":{"strTaxCode":"B"}})", "\"AddTax\" stands twice in one object"},
        {R"({"AddTax":{"strTaxCode":"A"},"Send":{}})", "a line is one object with one member"},
        {R"(["AddTax"])", "a line is one object with one member"},
        {R"({"AddTax":["A"]})", "AddTax: error 5 (quill1xml run): the arguments are an object"},
        {R"({"AddTax":{"strTaxCode":"A"})", "error 5 (quill1xml run): not JSON at byte 29: syntax error"},
        {R"({"AddTax":{"strTaxCode":"A","dblRate":12,5}})", "not JSON at byte 42: numbers take a point"},
        {R"({"AddTax":{"strTaxCode":"A","dblRate":1,"x"}})", "not JSON at byte 44: syntax error"},
        {R"({"ReadBinData":{"strFileName":"C:\x"}})", "a backslash is written twice"},
        {R"({"AddTax":{"strTaxCode":"<required>"}})", "strTaxCode takes a value in the place of <required>"},
        {"{'AddTax':{}}", "not JSON"},
        {"{\"AddTax\":{\"strTaxCode\":\"\xFF\"}}", "the file is not UTF-8"},
    };
    for (const auto& c : cases) EXPECT_THAT(mistake(c.line), HasSubstr(c.expected)) << c.line;
    const std::string words(200, 'w');
    EXPECT_THAT(mistake("{\"" + words + "x\":{}}"), EndsWith(": " + words + "…\n"));
    EXPECT_TRUE(fake_.files->texts.empty());
}

/// Breaks off with a failure, as a file on a medium that is gone.
struct BrokenSource : std::stringbuf {
    using std::stringbuf::stringbuf;
    int_type underflow() override { throw std::ios::failure("gone"); }
};

TEST_F(JobTest, EndsWhereTheJobCannotBeReadOn) {
    BrokenSource source(R"({"SetTempFilePath":{"strTempFilePath":"T"}})"
                        "\n{\"AddTax\":{\"strTaxCode\":\"A\"}}");
    std::istream in(&source);
    const Played played = play(in);
    EXPECT_EQ(played.status, 1);
    EXPECT_THAT(played.err, StartsWith("line 2: error 57 (Quill1XML): "));
    EXPECT_TRUE(fake_.files->texts.empty()) << "half a line was played";
}

const std::string job = R"({"SetTempFilePath":{"strTempFilePath":"T"}}
{"Create":{"strWebStoreSchemaSource":"s","lngStoreID":57}}
{"AddTax":{"strTaxCode":"A"}}
{"AddCurrency":{"strCurrencyCode":"B"}}
)";

TEST_F(JobTest, ShowsProgressAsLinesOrAsABar) {
    accept(2);
    const Played lines = play(job + R"({"Send":{"strDestinationURL":"http://shop"}})");
    EXPECT_EQ(lines.out, "{\"Send\":\"WebStoreTax1.tmp 1,WebStoreCurrency1.tmp 2\"}\n");
    EXPECT_EQ(lines.err, "[1/2] WebStoreTax1.tmp: import 1\n[2/2] WebStoreCurrency1.tmp: import 2\n");
    accept(2);
    const Played bar = play(job + R"({"Send":{"strDestinationURL":"http://shop"}})", true);
    EXPECT_EQ(bar.err,
              "\r\x1b[K[###############...............] 1/2 WebStoreTax1.tmp: import 1"
              "\r\x1b[K[##############################] 2/2 WebStoreCurrency1.tmp: import 2\n");
    // An error starts on a line of its own.
    accept(1);
    const Played broken = play(job + R"({"Send":{"strDestinationURL":"http://shop"}})", true);
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.err, HasSubstr("WebStoreTax1.tmp: import 1\nline 5: Send: error 440 "));
    EXPECT_THAT(broken.err, HasSubstr("\n    WebStoreCurrency1.tmp: Automation error: "));
}

TEST_F(JobTest, TellsAndLogsEachExchange) {
    const testing::TempFolder folder;
    report_ = {.verbose = true, .log = (folder.path() / "log").string()};
    const std::string send = job + R"({"Send":{"strDestinationURL":"http://u:secret@shop/in?key=secret"}})";
    accept(1);
    fake_.http->reply("<Receipt><Error Number=\"5\" Source=\"A\" Description=\"No&#x9B;\"/></Receipt>", 500);
    EXPECT_THAT(
        play(send).err,
        ContainsRegex("^WebStoreTax1.tmp: [0-9]+ bytes in [0-9]+ ms, import 1\n.1/2. WebStoreTax1.tmp: import 1\n"
                      "WebStoreCurrency1.tmp: [0-9]+ bytes in [0-9]+ ms, HTTP 500\nline 5: Send: error 5 "));
    EXPECT_THAT(play(send).err, ContainsRegex("WebStoreTax1.tmp: [0-9]+ bytes in [0-9]+ ms, no answer\nline 5: "));
    fake_.http->reply("<Store/>");
    EXPECT_THAT(play(R"({"ReceiveOrders":{"lngStoreID":1,"strUserName":"u","strPassword":"secret",)"
                     R"("strSourceURL":"HTTPS://shop"}})")
                    .err,
                ContainsRegex("^ReceiveOrders: 36 bytes in [0-9]+ ms, HTTP 200\n$"));

    std::istringstream log(folder.bytes(u"log"));
    std::string text;
    for (const char* expected : {
             R"({"kind":"Send","url":"http://shop/in","packet":"WebStoreTax1.tmp","status":200,"receipt":1})",
             R"({"kind":"Send","url":"http://shop/in","packet":"WebStoreCurrency1.tmp","status":500,)"
             R"("error":"Server: No\u009b"})",
             R"({"kind":"Send","url":"http://shop/in","packet":"WebStoreTax1.tmp",)"
             R"("error":"Automation error: no connection"})",
             R"({"kind":"ReceiveOrders","url":"HTTPS://shop/","status":200})",
         }) {
        ASSERT_TRUE(std::getline(log, text));
        auto line = nlohmann::ordered_json::parse(text);
        EXPECT_THAT(line["time"].get<std::string>(),
                    ContainsRegex("^[0-9]{4}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9][.][0-9]{3}Z$"));
        EXPECT_GT(line["bytes"], 30);
        EXPECT_GE(line["milliseconds"], 0);
        for (const char* name : {"time", "bytes", "milliseconds"}) line.erase(name);
        EXPECT_EQ(line, nlohmann::ordered_json::parse(expected));
    }
    EXPECT_FALSE(std::getline(log, text));

    // Of a log that cannot be written there is one word, whether it shows at once or later.
    for (const std::string& file : {folder.path().string(), std::string("/dev/full")}) {
        report_ = {.log = file};
        accept(2);
        const Played played = play(send);
        EXPECT_EQ(played.status, 0);
        const std::size_t told = played.err.find("warning: the log " + file + " cannot be written: ");
        EXPECT_NE(told, std::string::npos) << played.err;
        EXPECT_EQ(played.err.find("warning: the log", told + 1), std::string::npos) << played.err;
    }
}

TEST_F(JobTest, AnArchiveFolderIsThereBeforeAnythingIsSent) {
    const testing::TempFolder folder;
    folder.create(u"file", "");
    const std::string names = R"({"lngStoreID":1,"strUserName":"u","strPassword":"p","strSourceURL":"s",)";
    const struct {
        std::string call;
        const char* archive;
        std::size_t posts;
    } cases[] = {
        {R"("Send":{)", "/none", 0},
        {R"("Send":{"strSource":"Memory",)", "/file", 0},
        {R"("SendTempFile":{"strTempFile":"Tax",)", "/none", 0},
        {R"("ReceiveOrders":)" + names, "/none", 0},
        {R"("ReceiveOrders":)" + names, "", 1},
    };
    for (const auto& c : cases) {
        fake_.http->requests.clear();
        const std::string archive = folder.path().string() + c.archive;
        const Played played = play(job + "{" + c.call + "\"strArchivePath\":\"" + archive + "\"}}");
        EXPECT_EQ(played.status, 1);
        EXPECT_EQ(fake_.http->requests.size(), c.posts) << c.call;
        const bool tells = played.err.find(": error 76 (Quill1XML): Path not found: " + archive) != std::string::npos;
        EXPECT_EQ(tells, c.posts == 0) << played.err;
    }
    // Nothing of these is archived.
    EXPECT_EQ(play(R"({"Send":{"strSource":"none","strArchivePath":"/none"}})").status, 0);
}

TEST(Progress, ShowsOnATerminalWhomItWaitsFor) {
    using std::chrono::seconds;
    std::ostringstream out;
    Progress progress(out, true);
    progress.waiting({u"shop", seconds(5), seconds(300)});
    progress.waiting({});
    progress.start(2);
    progress.packet(u"A", 1);
    progress.waiting({u"shop", seconds(4), seconds(300)});
    progress.waiting({std::u16string(41, u'x'), seconds(45), seconds(300)});
    progress.print("line");
    progress.finish();
    const std::string bar = "[" + std::string(15, '#') + std::string(15, '.') + "] 1/2 A: import 1";
    const std::string clear = "\r\x1b[K";
    EXPECT_EQ(out.str(), "waiting 5 s of 300 for shop" + clear + clear + bar + clear +
                             "[1/2] waiting 45 s of 300 for " + std::string(39, 'x') + "…" + clear + "line\n" + bar +
                             "\n");
}

TEST_F(JobTest, WarnsOfPacketsThatSendWouldDeleteUnsent) {
    const struct {
        const char* send;
        bool warns;
        bool warnsOfOther;
    } cases[] = {
        {R"({"Send":{"strDestinationURL":"http://shop"}})", true, true},
        {R"({"Send":{"strSource":"none"}})", false, false},
        {R"({"SendTempFile":{"strTempFile":"Tax","strDestinationURL":"http://shop"}})", false, false},
        {R"({"SendTempFile":{"strTempFile":"Other","strDestinationURL":"http://shop"}}
{"Send":{"strDestinationURL":"http://shop"}})",
         true, false},
        {R"({"SendTempFile":{"strTempFile":"Other","strDestinationURL":"http://shop"}}
{"AddTax":{"strTaxCode":"A"}}
{"Send":{"strDestinationURL":"http://shop"}})",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.send);
        accept(2);
        fake_.files->texts = {{u"T\\WebStoreTax1.tmp", u"<Store>"},
                              {u"T\\WebStoreTax3.tmp", u"<Store>"},
                              {u"T\\WebStoreOther1.tmp", u"<Store>"}};
        const Played played = play(std::string(R"({"SetTempFilePath":{"strTempFilePath":"T"}})") + "\n" +
                                   R"({"Send":{"strSource":"none","strWebStoreSchemaSource":"s"}})" + "\n" + c.send);
        const std::size_t warning = played.err.find("warning: Send will delete WebStoreTax3.tmp unsent");
        EXPECT_EQ(warning != std::string::npos, c.warns) << played.err;
        if (c.warns) {
            EXPECT_LT(warning, played.err.find("] WebStoreTax1")) << "before anything is sent";
        }
        EXPECT_EQ(played.err.find("delete WebStoreOther1.tmp") != std::string::npos, c.warnsOfOther) << played.err;
        fake_.http->replies.clear();
    }
}

TEST_F(JobTest, TellsWhatIsLostWithoutAnError) {
    const std::string folder = R"({"SetTempFilePath":{"strTempFilePath":"T"}})"
                               "\n";
    const std::string tooLong = R"({"AddTax":{"strTaxCode":"A","strDescription":")" + std::string(51, 'x') + "\"}}\n";
    const std::string leftOut =
        "AddTax: strDescription is left out: Description: 51 characters; must be at most 50 characters\n";
    const std::string unsent = "warning: 1 packet file is not sent: WebStoreTax1.tmp\n";
    const struct {
        std::string lines;
        std::string expected;
    } cases[] = {
        {tooLong, "warning: line 2: " + leftOut + unsent},
        {R"({"AddTax":{"strTaxCode":"A","dblPOSRebateRate":-5,"strDescription":""}})", unsent},
        {R"({"AddOrderLineItem":{"lngLineNumber":1,"strSKU":"S","lngQuantity":3}})",
         "warning: line 2: AddOrderLineItem: no Order is open; this becomes part of the next one\n"
         "warning: line 2: AddOrderLineItem: lngQuantity is left out: Quantity: lngActualQuantity is not above -1\n"},
        {R"({"AddOrderLineItem":{"lngLineNumber":1,"strTaxCode":"12345678901","strBVTaxCode1":"V"}})",
         "warning: line 2: AddOrderLineItem: no Order is open; this becomes part of the next one\n"},
        {R"({"AddProduct":{"strSKU":"S"}})"
         "\n"
         R"({"AddTax":{"strTaxCode":"A"}})",
         "warning: line 2: this Product is never locked, and is not published: LockProduct is missing\n" + unsent},
        {"{\"AddProduct\":{\"strSKU\":\"S\"}}\n{\"Send\":{}}",
         "warning: line 2: this Product is never locked, and is not published: LockProduct is missing\n"},
    };
    for (const auto& c : cases) {
        fake_.files->texts.clear();
        EXPECT_EQ(play(folder + c.lines).err, c.expected);
    }
    std::string many = folder;
    for (int i = 0; i < 23; ++i) many += tooLong;
    EXPECT_THAT(play(many).err, EndsWith("line 21: " + leftOut +
                                         "warning: 3 more values are left out; --verbose tells them all\n" + unsent));
    EXPECT_THAT(play(many, false, {.verbose = true}).err, EndsWith("line 24: " + leftOut + unsent));

    fake_.files->texts.clear();
    const Played strict = play(folder + tooLong, false, {.strict = true});
    EXPECT_EQ(strict.status, 1);
    EXPECT_THAT(strict.err, EndsWith("line 2: AddTax: error -2147221504 (Quill1XML.Store.AddTax()): Description "
                                     "(strDescription): 51 characters; must be at most 50 characters\n"));
    EXPECT_TRUE(fake_.files->texts.empty());
}

TEST_F(JobTest, CreateWarnsOfWhatItDeletes) {
    fake_.files->texts = {{u"T\\WebStore1.tmp", u"<Store xmlns=\"WebStore\" StoreID=\"58\">"},
                          {u"T\\WebStoreTax1.tmp", u"<Tax/>"}};
    EXPECT_THAT(play(job).err, StartsWith("warning: Create will delete 2 unsent packet files of store 58 in T\n"));
    fake_.files->texts = {{u"T\\WebStoreTax1.tmp", u"<Tax/>"}};
    EXPECT_THAT(play(job).err,
                StartsWith("warning: Create will delete 1 unsent packet file of an unknown store in T\n"));
    // What was sent by itself is no loss.
    fake_.files->texts = {{u"T\\WebStoreTax1.tmp", u"<Store>"}, {u"T\\WebStoreOther1.tmp", u"<Store>"}};
    accept(1);
    const Played played = play(R"({"SetTempFilePath":{"strTempFilePath":"T"}}
{"Send":{"strSource":"none","strWebStoreSchemaSource":"s"}}
{"SendTempFile":{"strTempFile":"Other","strDestinationURL":"http://shop"}}
{"Create":{"strWebStoreSchemaSource":"s","lngStoreID":57}})");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_THAT(played.err, HasSubstr("warning: Create will delete 1 unsent packet file of an unknown store in T\n"));
}

TEST_F(JobTest, AFolderIsForOneJobAtATime) {
    const testing::TempFolder folder;
    const std::string use = R"({"SetTempFilePath":{"strTempFilePath":")" + folder.path().string() + "\"}}\n";
    const std::string add = R"({"AddTax":{"strTaxCode":"A"}})";
    const std::filesystem::path lock = folder.path() / ".quill1xml.lock";
    {
        const auto other = fake_.files->hold(folder.path().u16string());
        const Played refused = play(use + add);
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.err, StartsWith("line 2: AddTax: error 70 (Quill1XML): Permission denied: "));
        EXPECT_THAT(refused.err, HasSubstr(folder.path().string() + ", process " + std::to_string(getpid()) + "; "));
        EXPECT_TRUE(fake_.files->texts.empty());
        for (const char* call : {
                 R"({"Create":{"strWebStoreSchemaSource":"s","lngStoreID":57}})",
                 R"({"UpdateOrder":{"lngOrderNumber":1,"strOrderStatus":"Picked"}})",
                 R"({"LockProduct":{}})",
                 R"({"CleanupTempFiles":{}})",
                 R"({"SendTempFile":{"strTempFile":"Tax"}})",
                 R"({"Send":{}})",
                 R"({"XML":{"lngStoreID":57,"strUserName":"u","strPassword":"p","strWebStoreSchemaSource":"s"}})",
                 R"({"QuoteXML":{"lngStoreID":57,"strUserName":"u","strPassword":"p","strWebStoreSchemaSource":"s"}})",
             }) {
            EXPECT_THAT(play(use + call).err, HasSubstr(": error 70 (Quill1XML): Permission denied: ")) << call;
        }
        EXPECT_EQ(play(use + R"({"FormatDate":{"dtmUnformatted":"2007-03-05"}})").status, 0) << "nothing is touched";
    }
    EXPECT_FALSE(std::filesystem::exists(lock));
    std::ofstream(lock) << "1\n";  // as a job leaves it that was killed
    // The same folder by another name is not another job's.
    EXPECT_EQ(play(use + add + "\n" + use.substr(0, use.size() - 4) + "/\"}}\n" + add).err,
              "warning: 1 packet file is not sent: WebStoreTax1.tmp\n");
    EXPECT_FALSE(std::filesystem::exists(lock));
    std::filesystem::create_directory(lock);
    const Played warned = play(use + add);
    EXPECT_EQ(warned.status, 0);
    EXPECT_THAT(warned.err, HasSubstr(" cannot be held against other jobs ("));
}

TEST_F(JobTest, TriesAgainOnlyWhatMayGoWell) {
    struct Deaf : testing::FakeHttp {
        std::optional<Error> error;
        ports::HttpReply post(Text url, std::string_view contentType, std::string_view body) override {
            if (error) requests.push_back({std::u16string(url), std::string(contentType), std::string(body)});
            if (error) throw Error(*error);
            return FakeHttp::post(url, contentType, body);
        }
    };
    const auto http = std::make_shared<Deaf>();
    fake_.http = http;
    const testing::TempFolder folder;
    report_ = {.log = (folder.path() / "log").string()};
    std::vector<int> pauses;
    const JobOptions options{
        .retries = 8, .wait = [&](std::chrono::seconds pause) { pauses.push_back(static_cast<int>(pause.count())); }};
    const std::string send = job + R"({"Send":{"strDestinationURL":"user:secret@shop"}})";
    const std::string receive =
        R"({"ReceiveOrders":{"lngStoreID":1,"strUserName":"u","strPassword":"p","strSourceURL":"http://shop"}})";

    // A pause is twice the one before it, up to about a minute.
    EXPECT_EQ(play(send, false, options).status, 1);
    EXPECT_THAT(pauses, ::testing::ElementsAre(1, 2, 4, 8, 16, 32, 64, 64));
    // What is no URL stays so, and may hold a password anywhere.
    pauses.clear();
    http->error = runtimeError(RuntimeError::invalidProcedureCall, u"a URL is expected");
    http->requests.clear();
    std::filesystem::remove(report_.log);
    EXPECT_EQ(play(send, false, options).status, 1);
    EXPECT_EQ(http->requests.size(), 1U);
    EXPECT_THAT(folder.bytes(u"log"), HasSubstr("a URL is expected"));
    EXPECT_THAT(folder.bytes(u"log"), ::testing::Not(HasSubstr("secret")));
    // Who downloads can do so again.
    http->error = runtimeError(RuntimeError::automationError, u"no connection");
    http->requests.clear();
    EXPECT_EQ(play(receive, false, options).status, 1);
    EXPECT_EQ(http->requests.size(), 1U);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(JobTest, TellsOfUnsentPacketsOnlyWhereItWroteSome) {
    const std::string folder = R"({"SetTempFilePath":{"strTempFilePath":"T"}})"
                               "\n";
    for (int i = 1; i <= 25; ++i) {
        const std::string name = "WebStoreOther" + std::to_string(i) + ".tmp";
        fake_.files->texts[u"T\\" + toUtf16(name)] = u"<a/>";
    }
    EXPECT_EQ(play(folder + R"({"FormatDate":{"dtmUnformatted":"2007-03-05"}})").err, "");
    const std::string add = R"({"AddTax":{"strTaxCode":"A"}})";
    const std::string few = play(folder + add).err;
    EXPECT_THAT(few, StartsWith("warning: 26 packet files are not sent: WebStoreTax1.tmp, "));
    EXPECT_THAT(few, EndsWith(", ...\n"));
    EXPECT_EQ(std::ranges::count(few, ','), 20) << "twenty names and what stands for the others";
    const std::string allOfThem = play(folder + add, false, {.verbose = true}).err;
    EXPECT_THAT(allOfThem, EndsWith(".tmp\n"));
    EXPECT_EQ(std::ranges::count(allOfThem, ','), 25);
}

TEST_F(JobTest, WhatIsLockedAfterItsPacketWasSentIsNotSent) {
    const std::string lines = R"({"SetTempFilePath":{"strTempFilePath":"T"}}
{"Send":{"strSource":"none","strWebStoreSchemaSource":"s"}}
{"AddProduct":{"strSKU":"A"}}
{"SendTempFile":{"strTempFile":"Product","strDestinationURL":"http://shop"}}
)";
    const std::string unsent = "warning: 1 packet file is not sent: WebStoreProduct1.tmp\n";
    for (const bool locks : {true, false}) {
        fake_.files->texts = {{u"T\\WebStoreProduct1.tmp", u"<Store>"}};
        accept(1);
        const Played played = play(lines + (locks ? R"({"LockProduct":{}})" : ""));
        EXPECT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.err.find(unsent) != std::string::npos, locks) << played.err;
    }
}

}  // namespace
}  // namespace quill1xml::cli

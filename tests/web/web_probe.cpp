// Drives the web request routine for the HTTP tests and the read benchmark:
//   web_probe visit PLAN OUTDIR   one VisitWebPage call per line of PLAN
//   web_probe bench URL ROUNDS    VisitWebPage against a plain WinInet read loop,
//                                 with and without the event pump
//   web_probe nested OUTER INNER OUTDIR
//                                 a window message handled between two reads of
//                                 OUTER fetches INNER and posts a quit request;
//                                 OUTDIR/events.txt tells the order of events
//   web_probe bind-missing        binds a function wininet.dll lacks (fatal)
//   web_probe bind-missing-library
//                                 binds a function of a library that is not there (fatal)
// A PLAN line holds tab-separated fields: name, url, method, proxy, extraHeaders,
// postData, raw; each is "-" when not supplied, otherwise "=" and the bytes in hex
// (raw: any value asks for the raw headers). For each line OUTDIR receives name.body and,
// for every in/out argument supplied, name.method, name.headers, name.raw.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bound_function.h"
#include "platform/pending_events.h"
#include "web/visit_web_page.h"
#include "web/wininet_functions.h"

namespace {

std::optional<std::string> Field(const std::string& hex) {
  if (hex == "-") return std::nullopt;
  std::string bytes;
  for (size_t i = 1; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

void SaveFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int Visit(const char* planPath, const std::string& outDir) {
  std::ifstream plan(planPath);
  std::string line;
  while (std::getline(plan, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() != 7) return 2;
    auto text = [](const std::optional<std::string>& s) { return s ? std::optional<Text>(Text(*s)) : std::nullopt; };
    std::optional<Text> method = text(Field(f[2])), proxy = text(Field(f[3])), headers = text(Field(f[4])),
                        data = text(Field(f[5])), raw = text(Field(f[6]));
    Text body = VisitWebPage(Text(*Field(f[1])), method ? &*method : nullptr, proxy ? &*proxy : nullptr,
                             headers ? &*headers : nullptr, data ? &*data : nullptr, raw ? &*raw : nullptr);
    const std::string base = outDir + "/" + f[0];
    SaveFile(base + ".body", body.View());
    if (method) SaveFile(base + ".method", method->View());
    if (headers) SaveFile(base + ".headers", headers->View());
    if (raw) SaveFile(base + ".raw", raw->View());
  }
  return 0;
}

std::string innerUrl;
std::string events;

LRESULT CALLBACK NestingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return DefWindowProcA(window, message, wParam, lParam);
  events += "inner " + std::string(VisitWebPage(innerUrl).View()) + "\n";
  PostQuitMessage(3);
  return 0;
}

// Like a second click during a slow reply: the inner request runs to its end
// inside the outer one, and the quit request stays for the main loop.
int Nested(const std::string& outerUrl, const std::string& inner, const std::string& outDir) {
  innerUrl = inner;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = NestingProc;
  windowClass.lpszClassName = "WebProbeNesting";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA("WebProbeNesting", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  PostMessageA(window, WM_APP, 0, 0);
  events += "outer " + std::string(VisitWebPage(outerUrl).View()) + "\n";
  MSG message;
  if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT) {
    events += "quit " + std::to_string(message.wParam) + "\n";
  }
  SaveFile(outDir + "/events.txt", events);
  return 0;
}

// The plainest use of the library: the same request, options and 512-byte reads,
// appended to a string; with pump, the event pump runs before each read as in
// VisitWebPage, to tell its share of the cost.
size_t PlainRead(const std::string& url, bool pump) {
  static auto open = BindFunction<InternetOpenAFn>({kWinInet}, "InternetOpenA");
  static auto connect = BindFunction<InternetConnectAFn>({kWinInet}, "InternetConnectA");
  static auto openRequest = BindFunction<HttpOpenRequestAFn>({kWinInet}, "HttpOpenRequestA");
  static auto setOption = BindFunction<InternetSetOptionAFn>({kWinInet}, "InternetSetOptionA");
  static auto send = BindFunction<HttpSendRequestAFn>({kWinInet}, "HttpSendRequestA");
  static auto read = BindFunction<InternetReadFileFn>({kWinInet}, "InternetReadFile");
  static auto close = BindFunction<InternetCloseHandleFn>({kWinInet}, "InternetCloseHandle");

  // url: http://127.0.0.1:PORT/PATH
  const size_t hostStart = 7, colon = url.find(':', hostStart), slash = url.find('/', hostStart);
  const std::string host = url.substr(hostStart, colon - hostStart), path = url.substr(slash);
  const WORD port = static_cast<WORD>(std::stoi(url.substr(colon + 1, slash - colon - 1)));
  void* internet = open("bench", 1, "", "", 0);
  void* connection = connect(internet, host.c_str(), port, "", "", 3, 0, 0);
  void* request = openRequest(connection, "GET", path.c_str(), "HTTP/1.1", nullptr, nullptr, 0x80000000, 0);
  for (DWORD option : {2, 6, 5}) {
    DWORD timeout = 18000;
    setOption(request, option, &timeout, sizeof timeout);
  }
  send(request, nullptr, 0, nullptr, 0);
  std::string body;
  char buffer[512];
  DWORD count = 0;
  do {
    if (pump) ProcessPendingEvents();
    if (!read(request, buffer, sizeof buffer, &count)) count = 0;
    body.append(buffer, count);
  } while (count > 0);
  close(request);
  close(connection);
  close(internet);
  return body.size();
}

int Bench(const std::string& url, int rounds) {
  using Clock = std::chrono::steady_clock;
  double visitSeconds = 0, plainSeconds = 0, pumpSeconds = 0;
  size_t visitBytes = 0, plainBytes = 0;
  PlainRead(url, false);  // warms up the library and the connection
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    visitBytes = TextLength(VisitWebPage(url));
    auto visited = Clock::now();
    plainBytes = PlainRead(url, false);
    auto plainRead = Clock::now();
    PlainRead(url, true);
    auto end = Clock::now();
    visitSeconds += std::chrono::duration<double>(visited - start).count();
    plainSeconds += std::chrono::duration<double>(plainRead - visited).count();
    pumpSeconds += std::chrono::duration<double>(end - plainRead).count();
  }
  std::printf("visit_bytes=%zu plain_bytes=%zu visit_s=%.4f plain_s=%.4f plain_pump_s=%.4f rounds=%d\n",
              visitBytes, plainBytes, visitSeconds / rounds, plainSeconds / rounds, pumpSeconds / rounds, rounds);
  return visitBytes == plainBytes ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "visit") return Visit(argv[2], args[2]);
  if (args.size() == 4 && args[0] == "nested") return Nested(args[1], args[2], args[3]);
  if (args.size() == 3 && args[0] == "bench") return Bench(args[1], std::stoi(args[2]));
  if (args.size() == 1 && args[0] == "bind-missing") {
    BindFunctionByName({"wininet.dll"}, "InternetNoSuchFunctionA");
    return 0;
  }
  if (args.size() == 1 && args[0] == "bind-missing-library") {
    BindFunctionByName({"nosuchlibrary.dll"}, "InternetOpenA");
    return 0;
  }
  std::fprintf(stderr, "usage: web_probe visit PLAN OUTDIR | bench URL ROUNDS | bind-missing[-library]\n");
  return 2;
}

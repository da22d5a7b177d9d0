// QTranslator::translate as a peer, on the catalogue that lconvert made into a
// .qm with the target language set (without it, lconvert drops plural forms).
// The .po's messages have no context, and neither do the lookups.
#include <QString>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "library_peers.h"

namespace quorvin::bench {
namespace {

// Every translator loaded, for the benchmarks that ask it.
std::deque<std::unique_ptr<QTranslator>> &Translators() {
  static std::deque<std::unique_ptr<QTranslator>> translators;
  return translators;
}

[[noreturn]] void Fail(const Catalogue &c, const std::string &text, const QString &got) {
  std::fprintf(stderr, "quorvin_bench: QTranslator at %s answers \"%s\" with \"%s\"\n", c.label.c_str(),
               text.c_str(), got.isNull() ? "(null)" : got.toUtf8().constData());
  std::exit(3);
}

void Check(const Catalogue &c, const QTranslator &t) {
  for (std::size_t i = 0; i < c.size; ++i) {
    const QString got = t.translate("", c.english_gettext[i].c_str());
    if (got.toUtf8() != c.translated_gettext[i].c_str()) Fail(c, c.english_gettext[i], got);
  }
  for (const std::string &missing : c.missing_gettext) {
    const QString got = t.translate("", missing.c_str());
    if (!got.isNull()) Fail(c, missing, got);
  }
}

void Register(const std::string &kind, const Catalogue &c, const QTranslator *t,
              const std::vector<const char *> &keys) {
  benchmark::RegisterBenchmark(("find/" + kind + "/qt/" + c.label).c_str(), [t, &keys](benchmark::State &st) {
    std::size_t i = 0;
    for (auto _ : st) {
      benchmark::DoNotOptimize(t->translate("", keys[i]));
      if (++i == keys.size()) i = 0;
    }
    st.SetItemsProcessed(st.iterations());
  });
}

}  // namespace

void RegisterQtLookups(const Catalogue &c, const std::string &data_dir) {
  const std::string path = data_dir + "/qm/" + c.domain + ".qm";
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QString::fromStdString(path))) {
    std::fprintf(stderr, "quorvin_bench: QTranslator cannot load %s (is lconvert installed?)\n",
                 path.c_str());
    std::exit(3);
  }
  Check(c, *translator);
  const QTranslator *t = Translators().emplace_back(std::move(translator)).get();
  Register("hit", c, t, c.hit_keys_gettext);
  if (!c.miss_keys_gettext.empty()) Register("miss", c, t, c.miss_keys_gettext);
}

}  // namespace quorvin::bench

#pragma once
// Each member's own state in a fake service. A fake answers with its plain fields, which hold the
// state of the member whose request it answers now; `use` sets those fields aside under that
// member and brings back the next member's (for a member not seen before, the blank values each
// field was kept with). The fields are named once, with `keep`, in the fake's constructor.
#include <QMap>
#include <QString>

#include <any>
#include <functional>
#include <utility>
#include <vector>

class MemberStates {
public:
  // Keeps `field` per member; a member not seen before starts with `blank`.
  template <class T>
  void keep(T& field, T blank = T{}) {
    fields_.push_back(Field{
        [&field] { return std::any(std::move(field)); },
        [&field, blank](std::any* kept) {
          field = kept ? std::any_cast<T>(std::move(*kept)) : blank;
        },
    });
  }

  // Makes `member`'s state the one the fields hold.
  void use(const QString& member) {
    if (member == current_) return;
    std::vector<std::any> aside;
    aside.reserve(fields_.size());
    for (const Field& f : fields_) aside.push_back(f.take());
    kept_[current_] = std::move(aside);
    std::vector<std::any> next = kept_.take(member);
    for (std::size_t i = 0; i < fields_.size(); ++i)
      fields_[i].put(i < next.size() ? &next[i] : nullptr);
    current_ = member;
  }

  // The member the fields hold now; the empty text for the first.
  const QString& current() const { return current_; }

  // Forgets every other member's state; the fields keep what they hold, as the first member's.
  void forgetOthers() {
    kept_.clear();
    current_.clear();
  }

private:
  struct Field {
    std::function<std::any()> take;
    std::function<void(std::any*)> put;
  };
  std::vector<Field> fields_;
  QString current_;
  QMap<QString, std::vector<std::any>> kept_;
};

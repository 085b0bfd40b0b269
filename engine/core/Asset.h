#pragma once
#include <memory>
#include <string>

namespace ih {

class FieldVisitor;

/// Base of authored data assets (JSON files under assets/data/). Assets are process-wide and
/// shared; Clone makes an independent run-time copy that leaves the authored one untouched.
class Asset {
public:
    virtual ~Asset() = default;
    virtual const char* typeName() const = 0;
    virtual void VisitFields(FieldVisitor& v) {}
    virtual std::shared_ptr<Asset> Clone() const = 0;

    /// File stem of the asset; copies keep it.
    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    /// File the asset was read from (empty for copies made in code).
    const std::string& sourcePath() const { return m_path; }
    void SetSourcePath(std::string p) { m_path = std::move(p); }

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

private:
    std::string m_name, m_path;
};

/// Declares the registered type name and the copy operation inside an asset class body.
#define IH_ASSET(Type)                                                                           \
public:                                                                                          \
    static constexpr const char* kTypeName = #Type;                                              \
    const char* typeName() const override { return kTypeName; }                                  \
    std::shared_ptr<::ih::Asset> Clone() const override { return std::make_shared<Type>(*this); } \
                                                                                                 \
private:

} // namespace ih

#pragma once

#include <string>

/// Accepts or rejects a text typed for a property and keeps, for the user,
/// the message that explains a rejection. Validators are shared by many
/// properties and are never deleted through this base: they are global
/// objects or members of the property tree's owner.
class Validator
{
public:
    explicit Validator(const std::string& message);

    virtual bool validate(const std::string& text) = 0;
    /// For a text this validator refuses, the accepted text nearest to it,
    /// for values that come from elsewhere than the user (a world document)
    /// and must be brought into bounds rather than refused. False, nearest
    /// untouched, when there is no such text (the default) or text is
    /// accepted.
    virtual bool nearestAccepted(const std::string& text, std::string& nearest);

    /// The message of the last rejection, or the one given at construction.
    const std::string& getMessage() const { return message; }

protected:
    ~Validator() = default;

    std::string message;
};

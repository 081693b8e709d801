#pragma once

#include <OgrePrerequisites.h>

#include <map>
#include <string>
#include <vector>

/// The material categories of the generated world: for each category name
/// ("road", "junction", "pavement", "wall", "roof") the engine materials of
/// that category. There is one instance, created by the 3D view once the
/// media are loaded and kept until the program ends. The materials belong to
/// the engine's material manager.
class MaterialSet
{
public:
    typedef std::vector<Ogre::Material*> MaterialList;
    typedef std::map<std::string, MaterialList> CategoryMap;

    /// Creates the five categories and fills them from the loaded media.
    /// Throws if a MaterialSet already exists.
    MaterialSet();
    MaterialSet(const MaterialSet&) = delete;
    MaterialSet& operator=(const MaterialSet&) = delete;
    ~MaterialSet();

    /// The one MaterialSet, or null before it is created.
    static MaterialSet* getSingletonPtr();

    /// Appends the material the engine knows by materialName to the category,
    /// creating the category when missing. A name the engine does not know is
    /// logged and appends a null entry.
    void addMaterial(const std::string& category, const std::string& materialName);

    /// The materials of a category, in the order they were added; a category
    /// that does not exist is created empty.
    MaterialList& getCategory(const std::string& category);

    /// All categories by name.
    const CategoryMap& getCategories() const { return categories; }

    /// The "wall" category, as getCategories() holds it, without a look-up
    /// by name (every building asks for it).
    const MaterialList& getWalls() const { return *walls; }

    /// The texture scale of a relief or normal-mapped material (one whose
    /// name contains "Relief" or "Normal"): the scales of the "DiffuseMap"
    /// unit of the last pass of its first technique that has one. Returns
    /// false and leaves u and v as they were for any other material, and for
    /// a null one.
    static bool getTextureScale(const Ogre::Material* material, Ogre::Real& u, Ogre::Real& v);

private:
    CategoryMap categories;
    /// The "wall" entry of categories, made with them; entries are never
    /// removed.
    MaterialList* walls;

    static MaterialSet* instance;
};

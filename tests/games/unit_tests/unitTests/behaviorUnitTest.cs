// Methods of the behaviour that the engine's behaviour unit test instantiates. An instance's
// namespace is the one named after its template, "aTestTemplate"; the template object of that
// name links it below BehaviorTemplate and SimObject, so an instance reaches SimObject's methods
// and its own behaviour fields from here.
function aTestTemplate::test(%this)
{
   return %this.getClassName() $= "BehaviorInstance";
}

function aTestTemplate::parent_test(%this)
{
   return %this.unitTestField $= "foo";
}

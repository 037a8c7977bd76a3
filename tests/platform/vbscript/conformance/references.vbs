' Object references read through members and passed into calls: a member's
' object is used where it is stored, so the reference that owns it may go
' in the middle of the statement; Class_Terminate runs when the last
' reference goes, after the new one is taken.
Class Node
    Public Label, NextNode
    Private Sub Class_Terminate()
        Out.Echo "end " & Label
    End Sub
End Class
Function Chain(labels)
    Dim head, n, i
    Set head = Nothing
    For i = UBound(labels) To 0 Step -1
        Set n = New Node
        n.Label = labels(i)
        Set n.NextNode = head
        Set head = n
    Next
    Set Chain = head
End Function
' A local that holds the last reference to the node whose member it reads.
Sub WalkLocal()
    Dim a
    Set a = Chain(Array("l1", "l2", "l3"))
    Set a = a.NextNode        ' => end l1
    Out.Echo "at " & a.Label  ' => at l2
    Set a = a.NextNode        ' => end l2
    Set a = a.NextNode        ' => end l3
    Out.Echo a Is Nothing     ' => True
End Sub
WalkLocal
' The same through a module-level variable, a field and an array element.
Set g = Chain(Array("g1", "g2"))
Set g = g.NextNode            ' => end g1
Out.Echo "at " & g.Label      ' => at g2
Set holder = New Node
holder.Label = "holder"
Set holder.NextNode = Chain(Array("f1", "f2"))
Set holder.NextNode = holder.NextNode.NextNode   ' => end f1
Out.Echo "at " & holder.NextNode.Label           ' => at f2
Dim cells(1)
Set cells(0) = Chain(Array("e1", "e2"))
Set cells(0) = cells(0).NextNode   ' => end e1
Out.Echo "at " & cells(0).Label    ' => at e2
' A value read through a member the statement frees: the text is kept.
Set t = Chain(Array("t1"))
label = t.Label: Set t = Nothing   ' => end t1
Out.Echo label                     ' => t1
' An argument read through a member whose owner the callee releases: the
' callee's parameter keeps its own reference.
Set head = Chain(Array("h1", "h2"))
Function DropHead(n)
    Set head = Nothing
    Out.Echo "kept " & n.Label
    DropHead = "back"
End Function
Out.Echo DropHead(head.NextNode)   ' => end h1
' => kept h2
' => end h2
' => back
' A method of the object a member names, called while its owner goes.
Class Owner
    Public Item
    Public Function Release()
        Set Item = Nothing
        Release = "released"
    End Function
End Class
Class Item
    Public Name
    Public Parent
    Public Function Detach()
        Detach = Parent.Release() & " " & Name
    End Function
    Private Sub Class_Terminate()
        Out.Echo "end item"
    End Sub
End Class
Set o = New Owner
Set o.Item = New Item
o.Item.Name = "it"
Set o.Item.Parent = o
Out.Echo o.Item.Detach()   ' => end item
' => released it
' Members of Nothing and of values that are no objects: errors 91 and 424,
' the target left as it was.
Sub ReadThroughNothing()
    On Error Resume Next
    Dim n, x, k
    Set n = Nothing
    Set x = Chain(Array("x1"))
    For k = 1 To 2
        Set x = n.NextNode
        Out.Echo Err.Number, x.Label   ' => 91 x1
        Err.Clear
        Set x = k.NextNode
        Out.Echo Err.Number, x.Label   ' => 424 x1
        Err.Clear
    Next
End Sub
' => 91 x1
' => 424 x1
' => end x1
ReadThroughNothing
' A method whose arguments change or free the object its member names: the
' object is read after them, and one freed by them ends before the call.
Class Named
    Public Name
    Public Function Hello(x)
        Hello = Name & " " & x
    End Function
    Private Sub Class_Terminate()
        Out.Echo "end " & Name
    End Sub
End Class
Dim who
Function ReplaceWho()
    Set who = New Named: who.Name = "second"
    ReplaceWho = "arg"
End Function
Function DropWho()
    Set who = Nothing
    DropWho = "gone"
End Function
Sub CallWhileChanged()
    On Error Resume Next
    Dim k
    For k = 1 To 2
        Set who = New Named: who.Name = "first"
        Out.Echo who.Hello(ReplaceWho())   ' => end first
        ' => second arg
        Out.Echo who.Hello(DropWho())      ' => end second
        Out.Echo Err.Number                ' => 91
        Err.Clear
    Next
End Sub
' => end first
' => second arg
' => end second
' => 91
CallWhileChanged
' A Class_Terminate that writes the variable, element or member whose
' assignment ended it: the old value has left the target by then, so the
' end runs once and the last write stays.
Class Ending
    Public Name
    Private Sub Class_Terminate()
        Select Case Name
        Case "variable": Out.Echo "end variable", TypeName(ended): Set ended = Nothing
        Case "in array": Out.Echo "end in array", TypeName(ended): ended = "written"
        Case "element": Out.Echo "end element", TypeName(endedAt(1)): Set endedAt(1) = Nothing
        Case "member": Out.Echo "end member", TypeName(endedIn.Item): endedIn.Item = 3
        Case "local": Out.Echo "end local"
        End Select
    End Sub
End Class
Class EndingHolder
    Public Item
End Class
Function NewEnding(name)
    Set NewEnding = New Ending
    NewEnding.Name = name
End Function
Dim ended, endedAt(2), endedIn
Set ended = NewEnding("variable")
Set ended = Nothing                  ' => end variable Nothing
Out.Echo TypeName(ended)             ' => Nothing
Set ended = NewEnding("variable")
ended = 5                            ' => end variable Integer
Out.Echo TypeName(ended)             ' => Nothing
ended = Array(NewEnding("in array"), 1)
ended = 0                            ' => end in array Integer
Out.Echo ended                       ' => written
Set endedAt(1) = NewEnding("element")
Set endedAt(1) = Nothing             ' => end element Nothing
Out.Echo TypeName(endedAt(1))        ' => Nothing
Set endedIn = New EndingHolder
Set endedIn.Item = NewEnding("member")
Set endedIn.Item = Nothing           ' => end member Nothing
Out.Echo endedIn.Item                ' => 3
Sub ClearByRef(ByRef v)
    Set v = Nothing
End Sub
Set ended = NewEnding("variable")
ClearByRef ended                     ' => end variable Nothing
Out.Echo TypeName(ended)             ' => Nothing
Sub ReplaceLocal()
    Dim l
    Set l = NewEnding("local")
    Set l = NewEnding("kept")        ' => end local
    Out.Echo l.Name                  ' => kept
End Sub
ReplaceLocal
' ReDim lets the elements it drops go once they have left the array: an
' end that reads or grows the array again finds the new size.
Dim resized()
Class Resizing
    Private Sub Class_Terminate()
        Out.Echo "end at", UBound(resized)
        ReDim Preserve resized(UBound(resized) + 100)
    End Sub
End Class
ReDim resized(3)
Set resized(2) = New Resizing
Set resized(3) = New Resizing
ReDim Preserve resized(1)            ' => end at 1
' => end at 101
Out.Echo UBound(resized)             ' => 201
Set resized(1) = New Resizing
ReDim resized(0)                     ' => end at 0
Out.Echo UBound(resized)             ' => 100

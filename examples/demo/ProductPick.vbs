Sub Form_Show()
 Set v = ActiveForm.View
 If Not v.Query("SELECT ProductID, ProductName, UnitPrice FROM Products WHERE Discontinued = 0 ORDER BY ProductName", 0, 2) Then Exit Sub
 v.Fields("fldPickName").Refresh "", 0, 0
 v.Fields("fldPickPrice").Refresh "", 0, 0
 v.Fields("fldPickID").Refresh "", 0, 0
End Sub
Sub Form_Find()
 ActiveForm.View.FindDlg
End Sub
